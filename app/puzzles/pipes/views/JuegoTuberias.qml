// View of the pipes scene: a tiled courtyard with copper pipes, the spring (source) and the
// fountain basin (end piece). Water-filled pipes run blue. A tap turns the piece under the finger.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Tuberias"
    felt: "#3D5A3A"
    feltDark: "#1E2F1D"

    OmbNode { id: board; path: "Tuberias/Tablero"; optional: true }
    OmbNode { id: cells; base: board; path: "Celdas"; optional: true }

    OmbPlaced {
        id: yard
        node: board
        visible: board.found
        Rectangle {
            anchors.fill: parent
            anchors.margins: -yard.width * 0.04
            radius: yard.width * 0.03
            color: "#6E5B45"
            border.color: "#40331F"; border.width: 2
        }
        Rectangle { anchors.fill: parent; color: "#D8CBB2" }
        Repeater {
            model: cells.childCount
            delegate: OmbPlaced {
                id: cell
                required property int index
                node: OmbNode { base: cells; childIndex: cell.index }
                readonly property int type: parseInt(node.style.substring(1))
                // Openings at rotation 0: right first, then up, left, down.
                readonly property var arms: type === 1 || type === 2 || type === 7 ? [0]
                    : type === 3 ? [0, 2] : type === 4 ? [0, 1] : type === 5 ? [0, 1, 2]
                    : type === 6 ? [0, 1, 2, 3] : []
                readonly property real thick: width * 0.34
                readonly property color water: node.color
                // The tile.
                Rectangle {
                    anchors.fill: parent; anchors.margins: 1
                    color: (cell.index % 2) ? "#E4D8C0" : "#DCCDB0"
                    border.color: "#C4B393"; border.width: 1
                }
                Repeater {
                    model: cell.arms
                    delegate: Item {
                        required property int modelData
                        anchors.fill: parent
                        rotation: -90 * modelData
                        // Copper wall, then the water channel inside.
                        Rectangle {
                            x: parent.width / 2 - cell.thick / 2; y: parent.height / 2 - cell.thick / 2
                            width: parent.width / 2 + cell.thick / 2; height: cell.thick
                            color: "#A8612E"; radius: cell.thick * 0.2
                        }
                        Rectangle {
                            x: parent.width / 2 - cell.thick * 0.3; y: parent.height / 2 - cell.thick * 0.3
                            width: parent.width / 2 + cell.thick * 0.3; height: cell.thick * 0.6
                            color: cell.water
                        }
                        // The joint where it meets the next cell.
                        Rectangle {
                            x: parent.width - cell.thick * 0.28; y: parent.height / 2 - cell.thick * 0.62
                            width: cell.thick * 0.28; height: cell.thick * 1.24
                            color: "#8A4A1F"; radius: 2
                        }
                    }
                }
                Rectangle {
                    visible: cell.arms.length > 1 && cell.type !== 3
                    anchors.centerIn: parent
                    width: cell.thick * 1.1; height: width; radius: width / 2
                    color: "#A8612E"
                    Rectangle { anchors.centerIn: parent; width: parent.width * 0.55; height: width; radius: width / 2; color: cell.water }
                }
                // The spring and the fountain.
                Rectangle {
                    visible: cell.type === 1 || cell.type === 2
                    anchors.centerIn: parent
                    width: parent.width * 0.68; height: width; radius: width / 2
                    color: cell.type === 1 ? "#5B6E7A" : "#C9A24A"
                    border.color: cell.type === 1 ? "#2F3A42" : "#7A5A12"; border.width: 2
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width * 0.7; height: width; radius: width / 2
                        color: cell.water
                    }
                    Text {
                        visible: cell.type === 1
                        anchors.centerIn: parent
                        text: "≈"
                        color: "#FFFFFF"
                        font.pixelSize: parent.width * 0.42
                    }
                }
                Rectangle {
                    visible: cell.type === 7
                    x: parent.width / 2 - cell.thick * 0.6; y: parent.height / 2 - cell.thick * 0.6
                    width: cell.thick * 1.2; height: width; radius: width / 2
                    color: "#8A4A1F"
                }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }

    BoardButtons { rootPath: "Tuberias" }
}
