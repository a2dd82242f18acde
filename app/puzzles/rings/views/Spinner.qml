// View of "JuegoSpinner": the rose window cut into rings on a brass-rimmed board; each ring turns
// as its node says (counter-clockwise positive).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "JuegoSpinner"

    OmbNode { id: board; path: "JuegoSpinner/Tablero" }

    board: TableroCircular {
        anchors.fill: parent
        node: board
        Repeater {
            model: board.childCount
            Image {
                OmbNode { id: ring; base: board; childIndex: index }
                anchors.fill: parent
                source: ring.sprite
                rotation: -ring.rotation
                smooth: true; cache: false; asynchronous: false
            }
        }
        Rectangle {   // the hub
            anchors.centerIn: parent
            width: parent.width * 0.06; height: width; radius: width / 2
            color: "#B8862B"; border.color: "#5C3D0C"; border.width: 2
        }
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.06 }
        spacing: 12
        NodeButton { path: "JuegoSpinner/BotonPista"; width: view.width * 0.42 }
        NodeButton { path: "JuegoSpinner/BotonResolver"; width: view.width * 0.42 }
    }
}
