// The round board of the ring games: a brass-rimmed disc on the table, with the player's finger
// sent to the board node normalised to the disc's square (y up).
import QtQuick
import Ombravela.Engine

Item {
    id: board
    property OmbNode node
    default property alias content: disc.data

    Rectangle {   // shadow on the table
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 8
        width: parent.width * 1.06; height: width; radius: width / 2
        color: "#55000000"
    }
    Rectangle {   // brass rim
        anchors.centerIn: parent
        width: parent.width * 1.06; height: width; radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#F3D27A" }
            GradientStop { position: 0.5; color: "#B8862B" }
            GradientStop { position: 1.0; color: "#7A5416" }
        }
        border.color: "#5C3D0C"; border.width: 2
    }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 1.005; height: width; radius: width / 2
        color: "#2B2118"
    }
    Item { id: disc; anchors.fill: parent }

    ToqueTablero { anchors.fill: parent; node: board.node }
}
