// The page every screen sits on: warm paper, with a dark header band that carries a faint street
// grid (the game is played in a city).
import QtQuick
import QtQuick.Shapes
import Ombravela.Ui

Rectangle {
    id: background

    property real headerHeight: 200
    property bool streets: true

    anchors.fill: parent
    color: Theme.page

    Rectangle {
        id: band
        width: parent.width
        height: background.headerHeight
        color: Theme.night
        clip: true
        Shape {
            visible: background.streets
            anchors.fill: parent
            opacity: 0.16
            antialiasing: true
            ShapePath {
                strokeColor: "#8FA2E0"
                strokeWidth: 3
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M-20 40 L420 -10 M-20 120 L420 60 M-20 200 L420 140 M-20 280 L420 220 M40 -10 L110 260 M190 -10 L250 260 M330 -10 L380 260" }
            }
            ShapePath {
                strokeColor: Theme.accent
                strokeWidth: 4
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                dashPattern: [1.5, 2.5]
                strokeStyle: ShapePath.DashLine
                PathSvg { path: "M60 150 C120 120 150 95 210 102 C260 108 290 70 340 40" }
            }
        }
        Rectangle {  // rounded lower edge of the band
            width: parent.width
            height: Theme.radiusLg
            y: parent.height - height
            color: Theme.page
            radius: Theme.radiusLg
            Rectangle { width: parent.width; height: parent.radius; y: parent.height - height; color: Theme.page }
        }
    }
}
