// View of "JuegoMoverCirculo": the compass cut into three rings of segments; each ring and each
// segment turns as its node says; the tapped segment's ring glows.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "JuegoMoverCirculo"

    OmbNode { id: board; path: "JuegoMoverCirculo/Tablero" }

    board: TableroCircular {
        anchors.fill: parent
        node: board
        Repeater {
            model: board.childCount
            Item {
                id: ringItem
                OmbNode { id: ring; base: board; childIndex: index }
                anchors.fill: parent
                rotation: -ring.rotation
                Repeater {
                    model: ring.childCount
                    Image {
                        OmbNode { id: segment; base: ring; childIndex: index }
                        anchors.fill: parent
                        source: segment.sprite
                        rotation: -segment.rotation
                        smooth: true; cache: false; asynchronous: false
                        layer.enabled: segment.color.b < 0.9
                        opacity: segment.color.b < 0.9 ? 0.82 : 1
                    }
                }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.16; height: width; radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#F3D27A" }
                GradientStop { position: 1.0; color: "#7A5416" }
            }
            border.color: "#5C3D0C"; border.width: 2
        }
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.06 }
        spacing: 12
        NodeButton { path: "JuegoMoverCirculo/BotonPista"; width: view.width * 0.42 }
        NodeButton { path: "JuegoMoverCirculo/BotonResolver"; width: view.width * 0.42 }
    }
}
