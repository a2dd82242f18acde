// View of the rails scene and of its editing mode: a gravel yard of square cells with rocks
// (obstacles) and the station flag (finish), wooden-sleepered rail pieces each showing the way it
// sends the wagon, the tray on the right where the scrambled rails wait, and the mine wagon.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    readonly property bool editor: editorRoot.found
    rootPath: editor ? "EditorRailes" : "Railes"
    felt: "#4A5A6A"
    feltDark: "#232C36"

    OmbNode { id: editorRoot; path: "EditorRailes"; optional: true }
    OmbNode { id: board; path: view.rootPath + "/Tablero"; optional: true }
    OmbNode { id: cells; base: board; path: "Rejilla"; optional: true }
    OmbNode { id: rocks; base: board; path: "Obstaculos"; optional: true }
    OmbNode { id: rails; base: board; path: "Railes"; optional: true }
    OmbNode { id: finish; base: board; path: "Meta"; optional: true }
    OmbNode { id: wagon; base: board; path: "Wagon"; optional: true }
    OmbNode { id: toolPalette; path: "EditorRailes/Paleta"; optional: true }
    OmbNode { id: status; path: "EditorRailes/Estado"; optional: true }

    OmbPlaced {
        id: yard
        node: board
        visible: board.found
        Rectangle { anchors.fill: parent; anchors.margins: -6; radius: 10; color: "#5B4630"; border.color: "#33261A"; border.width: 2 }
        Rectangle { anchors.fill: parent; color: "#8C8472" }  // the tray's boards
        Repeater {
            model: cells.childCount
            delegate: OmbPlaced {
                id: cell
                required property int index
                node: OmbNode { base: cells; childIndex: cell.index }
                Rectangle {
                    anchors.fill: parent; anchors.margins: 1
                    color: (cell.index % 3) === 0 ? "#C9BFA6" : (cell.index % 3) === 1 ? "#C3B89E" : "#CEC4AC"
                    border.color: "#A89C80"; border.width: 1
                }
            }
        }
        Repeater {
            model: rocks.childCount
            delegate: OmbPlaced {
                id: rock
                required property int index
                node: OmbNode { base: rocks; childIndex: rock.index }
                Rectangle { anchors.fill: parent; anchors.margins: parent.width * 0.12; radius: width * 0.35; color: "#6E6A63"; border.color: "#45423D"; border.width: 2 }
                Rectangle { x: parent.width * 0.28; y: parent.height * 0.25; width: parent.width * 0.25; height: width; radius: width / 2; color: "#8D8880" }
            }
        }
        OmbPlaced {
            node: finish
            Rectangle { anchors.fill: parent; anchors.margins: 2; color: "#3E9B4F"; opacity: 0.35; radius: 4 }
            Rectangle { x: parent.width * 0.3; y: parent.height * 0.15; width: 3; height: parent.height * 0.7; color: "#3A2A1A" }
            Rectangle { x: parent.width * 0.3 + 3; y: parent.height * 0.15; width: parent.width * 0.4; height: parent.height * 0.28; color: "#D93A32" }
        }
        Repeater {
            model: rails.childCount
            delegate: OmbPlaced {
                id: rail
                required property int index
                node: OmbNode { base: rails; childIndex: rail.index }
                z: node.scale > 1 ? 3 : 2
                readonly property real turn: node.style === "derecha" ? 0 : node.style === "arriba" ? -90
                    : node.style === "izquierda" ? 180 : 90
                Item {
                    anchors.fill: parent
                    rotation: rail.turn
                    Repeater {  // sleepers
                        model: 3
                        delegate: Rectangle {
                            required property int index
                            x: rail.width * (0.15 + index * 0.3); y: rail.height * 0.1
                            width: rail.width * 0.12; height: rail.height * 0.8
                            color: "#7A5230"; border.color: "#4E331C"; border.width: 1
                        }
                    }
                    Rectangle { x: 0; y: rail.height * 0.28; width: rail.width; height: Math.max(2, rail.height * 0.07); color: "#9AA3AD" }
                    Rectangle { x: 0; y: rail.height * 0.65; width: rail.width; height: Math.max(2, rail.height * 0.07); color: "#9AA3AD" }
                    Text {
                        anchors.centerIn: parent
                        text: "➜"
                        color: "#F2C230"; style: Text.Outline; styleColor: "#5B4630"
                        font.pixelSize: rail.height * 0.5; font.bold: true
                    }
                }
            }
        }
        OmbPlaced {
            node: wagon
            z: 4
            Rectangle { anchors.fill: parent; radius: 4; color: "#B5542D"; border.color: "#5E2A14"; border.width: 2 }
            Rectangle { x: parent.width * 0.1; y: parent.height * 0.1; width: parent.width * 0.8; height: parent.height * 0.35; radius: 3; color: "#3B2A20" }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }

    // The game's buttons.
    BoardButtons { rootPath: view.rootPath; visible: !view.editor }
    NodeButton {
        path: "Railes/Arrancar"; optionalNode: true; visible: node && node.found
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.15 }
        width: parent.width * 0.5
    }
    // The editor's palette and save button.
    Row {
        visible: view.editor
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.15 }
        spacing: 4
        Repeater {
            model: toolPalette.childCount
            delegate: Rectangle {
                id: tool
                required property int index
                property OmbNode node: OmbNode { base: toolPalette; childIndex: tool.index }
                width: (view.width - 40) / 7; height: width
                radius: 8
                color: "#F6F2EA"; border.color: "#1B2440"; border.width: 2
                Text {
                    anchors.centerIn: parent
                    readonly property string n: tool.node.name
                    text: n === "Obstaculo" ? "▲" : n === "Meta" ? "⚑" : n === "Vagon" ? "■" : n === "Derecha" ? "→"
                        : n === "Arriba" ? "↑" : n === "Izquierda" ? "←" : "↓"
                    font.pixelSize: parent.height * 0.5
                    color: "#1B2440"
                }
                MouseArea { anchors.fill: parent; onClicked: tool.node.click() }
            }
        }
    }
    NodeButton {
        path: "EditorRailes/Guardar"; optionalNode: true; visible: view.editor
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.05 }
        width: parent.width * 0.5
    }
    Text {
        visible: view.editor && status.text !== ""
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.235 }
        width: parent.width * 0.9; elide: Text.ElideLeft; horizontalAlignment: Text.AlignHCenter
        text: status.text; color: "#FFF6E2"; font.pixelSize: 11
    }
}
