// The page every screen sits on: warm paper, with a dark header band that carries a faint street
// grid (the game is played in a city). Painted on a canvas so it is clipped with every renderer.
import QtQuick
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
        radius: Theme.radiusLg + 8   // rounded lower corners; the top ones are squared below
        clip: true
        Rectangle { width: parent.width; height: parent.radius; color: parent.color }
        Canvas {
            id: streets
            visible: background.streets
            anchors.fill: parent
            opacity: 0.9
            renderTarget: Canvas.Image
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.beginPath()
                ctx.roundedRect(0, -band.radius, width, height + band.radius, band.radius, band.radius)
                ctx.clip()
                ctx.scale(width / 390, height / 236)
                ctx.lineCap = "round"
                ctx.strokeStyle = Qt.rgba(0.56, 0.64, 0.88, 0.16)
                ctx.lineWidth = 3
                ctx.path = "M-20 40 L420 -10 M-20 120 L420 60 M-20 200 L420 140 M-20 280 L420 220 M40 -10 L110 260 M190 -10 L250 260 M330 -10 L380 260"
                ctx.stroke()
                ctx.strokeStyle = Qt.rgba(1, 0.48, 0.1, 0.22)
                ctx.lineWidth = 4
                ctx.setLineDash([2, 3])
                ctx.path = "M60 150 C120 120 150 95 210 102 C260 108 290 70 340 40"
                ctx.stroke()
            }
        }
    }
}
