// The help overlays: white speech bubbles with an orange edge, each over what it explains.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: helpLayer

    required property OmbNode node

    Repeater {
        model: ["Ayuda", "AyudaBola8", "AyudaVisualizarMapa", "AyudaReloj", "AyudaValidarDireccion", "AyudaPistas",
                "AyudaPistaPrincipal", "AyudaAcertijos", "AyudaVuforia", "AyudaBotonCentrar"]
        delegate: OmbPlaced {
            id: bubble
            required property string modelData
            node: bubbleNode
            OmbNode { id: bubbleNode; base: helpLayer.node; path: bubble.modelData }
            OmbNode { id: bubbleText; base: bubbleNode; path: "Texto" }
            opacity: visible ? 1 : 0
            Behavior on opacity { enabled: Theme.motion; NumberAnimation { duration: Theme.calm } }

            Rectangle {
                id: box
                width: parent.width
                height: Math.max(parent.height, label.implicitHeight + 2 * Theme.md)
                anchors.verticalCenter: parent.verticalCenter
                radius: Theme.radiusMd
                color: Theme.surface
                border.width: Theme.border
                border.color: Theme.accent
                Row {
                    anchors.fill: parent
                    anchors.margins: Theme.md
                    spacing: Theme.sm
                    Rectangle {  // the guide's face
                        width: 30
                        height: 30
                        radius: 15
                        color: Theme.accent
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            anchors.centerIn: parent
                            text: "8"
                            color: Theme.ink
                            font.family: Theme.displayFamily
                            font.pixelSize: 18
                            font.weight: Theme.weightHeavy
                        }
                    }
                    Text {
                        id: label
                        width: parent.width - 30 - Theme.sm
                        anchors.verticalCenter: parent.verticalCenter
                        text: bubbleText.text
                        wrapMode: Text.WordWrap
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.captionSize + 1
                        font.weight: Theme.weightMedium
                    }
                }
            }
            // The bubble's tail, towards what it explains: up in the top half, down below.
            readonly property bool pointsUp: y + height / 2 < helpLayer.height / 2
            Rectangle {
                width: 14
                height: 14
                rotation: 45
                color: Theme.surface
                border.width: Theme.border
                border.color: Theme.accent
                anchors.horizontalCenter: box.horizontalCenter
                y: bubble.pointsUp ? box.y - 6 : box.y + box.height - 8
                z: -1
            }
        }
    }
}
