// View of the sum-grid scene: a slate board with a 3 x 3 grid of carved holes, the required sums
// chalked beside each row and under each column (green once the line adds up), and a tray of
// painted wooden shapes (circle 1, square 2, triangle 3, cross 5) dragged into the holes.
import QtQuick
import QtQuick.Shapes
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Sumas"
    felt: "#5A3F2B"
    feltDark: "#2E1F14"

    OmbNode { id: board; path: "Sumas/Tablero"; optional: true }
    OmbNode { id: holes; base: board; path: "Huecos"; optional: true }
    OmbNode { id: sums; base: board; path: "Sumas"; optional: true }
    OmbNode { id: pieces; base: board; path: "Piezas"; optional: true }

    OmbPlaced {
        id: slate
        node: board
        visible: board.found
        Rectangle {
            anchors.fill: parent
            radius: slate.width * 0.04
            color: "#2F3B3A"
            border.color: "#8B6A45"; border.width: slate.width * 0.02
        }
        // The tray strip under the grid.
        Rectangle {
            x: slate.width * 0.04; width: slate.width * 0.92
            y: slate.height * (1 - 2.15 / 7); height: slate.height * 2.0 / 7
            radius: 10
            color: "#24302F"
            border.color: "#1A2322"; border.width: 2
        }
        Repeater {
            model: holes.childCount
            delegate: OmbPlaced {
                id: hole
                required property int index
                node: OmbNode { base: holes; childIndex: hole.index }
                Rectangle {
                    anchors.fill: parent; anchors.margins: parent.width * 0.04
                    radius: width * 0.16
                    color: "#1C2524"
                    border.color: "#4E5E5C"; border.width: 2
                }
            }
        }
        Repeater {
            model: sums.childCount
            delegate: OmbPlaced {
                id: sum
                required property int index
                node: OmbNode { base: sums; childIndex: sum.index }
                Text {
                    anchors.centerIn: parent
                    text: sum.node.text
                    color: sum.node.style === "ok" ? "#7EE08A" : "#F2EFE6"
                    font.family: Theme.displayFamily
                    font.pixelSize: parent.height * 0.62
                    font.bold: true
                }
            }
        }
        Repeater {
            model: pieces.childCount
            delegate: OmbPlaced {
                id: piece
                required property int index
                node: OmbNode { base: pieces; childIndex: piece.index }
                readonly property string shape: node.style
                readonly property color paint: shape === "CIRCLE" ? "#F2B84B" : shape === "SQUARE" ? "#4FA3E0"
                    : shape === "TRIANGLE" ? "#E5634D" : "#7BC96F"
                z: node.scale > 1 ? 2 : 1
                Rectangle {  // its shadow on the slate
                    anchors.fill: parent; anchors.margins: parent.width * 0.1
                    anchors.topMargin: parent.width * 0.16; anchors.leftMargin: parent.width * 0.14
                    radius: piece.shape === "CIRCLE" ? width / 2 : width * 0.12
                    color: "#55000000"
                    visible: piece.shape !== "TRIANGLE" && piece.shape !== "CROSS"
                }
                Rectangle {
                    visible: piece.shape === "CIRCLE" || piece.shape === "SQUARE"
                    anchors.fill: parent; anchors.margins: parent.width * 0.08
                    radius: piece.shape === "CIRCLE" ? width / 2 : width * 0.12
                    color: piece.paint
                    border.color: Qt.darker(piece.paint, 1.5); border.width: 2
                }
                Shape {
                    visible: piece.shape === "TRIANGLE"
                    anchors.fill: parent
                    ShapePath {
                        fillColor: piece.paint
                        strokeColor: Qt.darker(piece.paint, 1.5); strokeWidth: 2
                        startX: piece.width / 2; startY: piece.height * 0.08
                        PathLine { x: piece.width * 0.94; y: piece.height * 0.9 }
                        PathLine { x: piece.width * 0.06; y: piece.height * 0.9 }
                        PathLine { x: piece.width / 2; y: piece.height * 0.08 }
                    }
                }
                Item {
                    visible: piece.shape === "CROSS"
                    anchors.fill: parent
                    Rectangle {
                        anchors.centerIn: parent; width: parent.width * 0.32; height: parent.height * 0.86
                        color: piece.paint; radius: 4; border.color: Qt.darker(piece.paint, 1.5); border.width: 2
                    }
                    Rectangle {
                        anchors.centerIn: parent; width: parent.width * 0.86; height: parent.height * 0.32
                        color: piece.paint; radius: 4; border.color: Qt.darker(piece.paint, 1.5); border.width: 2
                    }
                    Rectangle {
                        anchors.centerIn: parent; width: parent.width * 0.30; height: parent.height * 0.30
                        color: piece.paint
                    }
                }
                Text {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: piece.shape === "TRIANGLE" ? parent.height * 0.12 : 0
                    text: piece.shape === "CIRCLE" ? "1" : piece.shape === "SQUARE" ? "2" : piece.shape === "TRIANGLE" ? "3" : "5"
                    color: "#FFFFFF"
                    style: Text.Outline; styleColor: "#66000000"
                    font.family: Theme.displayFamily; font.bold: true
                    font.pixelSize: parent.height * 0.34
                }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }

    BoardButtons { rootPath: "Sumas" }
}
