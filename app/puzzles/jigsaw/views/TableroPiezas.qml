// A jigsaw board: a green felt tray in the board's world (W x H units, y up, centred on 0), the
// faint whole picture where the pieces belong, and every piece drawn where its node lies, the
// last picked on top and locked ones beneath. The finger goes to the board node.
import QtQuick
import Ombravela.Engine
import "qrc:/views/puzzles/rings"

Item {
    id: tray
    property OmbNode board
    property OmbNode guide
    property OmbNode pieces
    property real worldWidth: 80
    property real worldHeight: 100
    readonly property real unit: width / worldWidth

    function px(x) { return (x / worldWidth + 0.5) * width }
    function py(y) { return (0.5 - y / worldHeight) * height }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -8
        radius: 16
        color: "#2C1A0E"
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#2E6B4A" }
            GradientStop { position: 1.0; color: "#1D4A33" }
        }
        border.color: "#123322"; border.width: 2
    }
    Image {   // the guide
        visible: tray.guide && tray.guide.active
        source: tray.guide ? tray.guide.sprite : ""
        width: tray.guide ? tray.guide.offsetMax.x * tray.unit : 0
        height: tray.guide ? tray.guide.offsetMax.y * tray.unit : 0
        x: tray.px(0) - width / 2
        y: tray.py(0) - height / 2
        opacity: 0.22
        smooth: true; cache: false; asynchronous: false
    }
    Repeater {
        model: tray.pieces ? tray.pieces.childCount : 0
        Item {
            OmbNode { id: piece; base: tray.pieces; childIndex: index }
            OmbNode { id: picture; base: piece; path: "Imagen" }
            readonly property real cellW: piece.offsetMax.x * tray.unit
            readonly property real cellH: piece.offsetMax.y * tray.unit
            width: cellW * 1.6; height: cellH * 1.6
            x: tray.px(piece.offsetMin.x) - width / 2
            y: tray.py(piece.offsetMin.y) - height / 2
            z: Number(piece.style) + 1
            OmbNode { id: silhouette; base: piece; path: "Sombra"; optional: true }
            readonly property bool tinted: picture.color.r < 0.99
            Image {   // its shadow while loose
                anchors.fill: parent
                anchors.leftMargin: cellW * 0.05; anchors.topMargin: cellH * 0.07
                anchors.rightMargin: -cellW * 0.05; anchors.bottomMargin: -cellH * 0.07
                source: silhouette.sprite
                opacity: 0.45
                visible: !parent.tinted
                smooth: true; cache: false; asynchronous: false
            }
            Image {   // what a tinted piece is darkened on
                anchors.fill: parent
                source: silhouette.sprite
                visible: parent.tinted
                smooth: true; cache: false; asynchronous: false
            }
            Image {
                anchors.fill: parent
                source: picture.sprite
                opacity: parent.tinted ? picture.color.r : 1
                smooth: true; cache: false; asynchronous: false
            }
        }
    }
    ToqueTablero { anchors.fill: parent; node: tray.board }
}
