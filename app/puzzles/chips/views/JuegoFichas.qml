// View of the colour-chips scene: a round wooden board with carved holes ringed in their colour
// (plain for parking places) and glossy chips the player drags between them.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Fichas"
    felt: "#6B2E3A"
    feltDark: "#34141C"

    function paint(name) {
        return name === "RED" ? "#D93A32" : name === "YELLOW" ? "#F2C230" : name === "BLUE" ? "#2F7FD8"
             : name === "GREEN" ? "#2FA34F" : "#9A8A74"
    }

    OmbNode { id: board; path: "Fichas/Tablero"; optional: true }
    OmbNode { id: holes; base: board; path: "Huecos"; optional: true }
    OmbNode { id: chips; base: board; path: "Fichas"; optional: true }

    OmbPlaced {
        id: plate
        node: board
        visible: board.found
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#C99A62" }
                GradientStop { position: 1.0; color: "#93663A" }
            }
            border.color: "#5A3A1C"; border.width: plate.width * 0.02
        }
        Repeater {
            model: holes.childCount
            delegate: OmbPlaced {
                id: hole
                required property int index
                node: OmbNode { base: holes; childIndex: hole.index }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "#4A2E14"
                    border.color: view.paint(hole.node.style)
                    border.width: hole.node.style === "EMPTY" ? 2 : width * 0.12
                }
            }
        }
        Repeater {
            model: chips.childCount
            delegate: OmbPlaced {
                id: chip
                required property int index
                node: OmbNode { base: chips; childIndex: chip.index }
                z: node.scale > 1 ? 2 : 1
                Rectangle {
                    x: parent.width * 0.08; y: parent.height * 0.14
                    width: parent.width * 0.9; height: width; radius: width / 2
                    color: "#55000000"
                }
                Rectangle {
                    anchors.fill: parent; anchors.margins: parent.width * 0.05
                    radius: width / 2
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Qt.lighter(view.paint(chip.node.style), 1.35) }
                        GradientStop { position: 1.0; color: Qt.darker(view.paint(chip.node.style), 1.2) }
                    }
                    border.color: Qt.darker(view.paint(chip.node.style), 1.6); border.width: 2
                    Rectangle {
                        anchors.centerIn: parent; width: parent.width * 0.55; height: width; radius: width / 2
                        color: "transparent"; border.color: "#55FFFFFF"; border.width: 2
                    }
                }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }

    BoardButtons { rootPath: "Fichas" }
}
