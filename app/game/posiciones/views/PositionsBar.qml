// The teams' positions: a night strip with one numbered stop per trial, the road filled in the
// team's colour up to its step, and a pin per team on its stop (pins on one stop fan out).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: bar

    required property OmbNode node
    OmbNode { id: fill; base: bar.node; path: "Barra" }
    OmbNode { id: circles; base: bar.node; path: "Circulos" }

    visible: node.active
    height: 64
    radius: Theme.radiusMd
    color: Theme.night

    // The stops and pins are laid out inside the road's own box.
    Item {
        id: road
        anchors.fill: parent
        anchors.topMargin: 20  // room for the pins above the stops
        anchors.leftMargin: Theme.md
        anchors.rightMargin: Theme.md

        // Track, then the filled part.
        Rectangle {
            id: track
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 6
            radius: 3
            color: Theme.nightRaised
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * Math.max(0, Math.min(1, fill.fillAmount))
            height: 6
            radius: 3
            color: fill.color
            Behavior on width { enabled: Theme.motion; NumberAnimation { duration: Theme.calm } }
        }

        Repeater {
            model: circles.childCount
            delegate: OmbPlaced {
                id: stop
                required property int index
                node: stopNode
                OmbNode { id: stopNode; base: circles; childIndex: stop.index; optional: true }
                OmbNode { id: number; base: stopNode; path: "Numero"; optional: true }
                Rectangle {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    radius: 12
                    color: Theme.surface
                    border.width: Theme.border
                    border.color: Theme.nightRaised
                    Text {
                        anchors.centerIn: parent
                        text: number.text
                        color: Theme.ink
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.tinySize
                        font.weight: Theme.weightBold
                    }
                }
            }
        }

        Repeater {
            // Drawn back to front, so the player's pin is on top.
            model: ["Equipo4", "Equipo3", "Equipo2", "MiEquipo"]
            delegate: OmbPlaced {
                id: pin
                required property string modelData
                node: pinNode
                OmbNode { id: pinNode; base: bar.node; path: pin.modelData }
                readonly property bool mine: modelData === "MiEquipo"
                Behavior on x { enabled: Theme.motion; NumberAnimation { duration: Theme.calm } }
                // A drop-shaped pin standing on its stop.
                Rectangle {
                    width: pin.mine ? 26 : 20
                    height: width
                    radius: width / 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.verticalCenter
                    anchors.bottomMargin: 6
                    color: pinNode.color
                    border.width: pin.mine ? 3 : 2
                    border.color: Theme.surface
                    Rectangle {
                        visible: pin.mine
                        anchors.centerIn: parent
                        width: 8
                        height: 8
                        radius: 4
                        color: Theme.surface
                    }
                }
            }
        }
    }
}
