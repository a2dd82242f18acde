// View of the leaves scene: wreath rings of empty slots, and a panel of loose leaves of four kinds
// (clover, olives, plain leaf, eucalyptus) placed on the rings and turned with a finger.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Hojas"
    felt: "#2F4A2C"
    feltDark: "#152414"

    OmbNode { id: board; path: "Hojas/Tablero"; optional: true }
    OmbNode { id: rings; base: board; path: "Anillos"; optional: true }
    OmbNode { id: leaves; base: board; path: "Hojas"; optional: true }

    OmbPlaced {
        id: table
        node: board
        visible: board.found
        Rectangle {
            anchors.fill: parent
            radius: table.width * 0.05
            color: "#E9DFC6"
            border.color: "#8D7A55"; border.width: 3
        }
        // The panel of loose leaves.
        Rectangle {
            x: table.width * 0.02; width: table.width * 0.96
            y: table.height * (1 - 12.5 / 40); height: table.height * 11.5 / 40
            radius: 12
            color: "#D6C8A6"
            border.color: "#A8946A"; border.width: 2
        }
        Repeater {
            model: rings.childCount
            delegate: OmbPlaced {
                id: ring
                required property int index
                node: OmbNode { base: rings; childIndex: ring.index }
                Rectangle {
                    anchors.fill: parent; anchors.margins: parent.width * 0.14
                    radius: width / 2
                    color: "transparent"
                    border.color: ring.node.style === "coincide" ? "#3E9B4F" : "#8E7B57"
                    border.width: parent.width * 0.05
                }
                Repeater {
                    model: ring.node.childCount
                    delegate: Rectangle {
                        required property int index
                        readonly property real a: (90 - 360 * index / ring.node.childCount) * Math.PI / 180
                        width: ring.width * 0.2; height: width; radius: width / 2
                        x: ring.width / 2 + ring.width * 0.366 * Math.cos(a) - width / 2
                        y: ring.height / 2 - ring.height * 0.366 * Math.sin(a) - height / 2
                        color: "#CDBE9C"; border.color: "#A8946A"; border.width: 2
                    }
                }
            }
        }
        Repeater {
            model: leaves.childCount
            delegate: OmbPlaced {
                id: leaf
                required property int index
                node: OmbNode { base: leaves; childIndex: leaf.index }
                z: 3
                readonly property string kind: node.style
                readonly property color tint: kind === "CLOVER" ? "#3E9B3A" : kind === "OLIVES" ? "#6E7F2E"
                    : kind === "EUCHALYPTUS" ? "#7FA8A0" : "#4C8A3C"
                Repeater {  // clover: three round leaflets; others: a pointed leaf
                    model: leaf.kind === "CLOVER" ? 3 : 1
                    delegate: Rectangle {
                        required property int index
                        width: leaf.kind === "CLOVER" ? leaf.width * 0.5 : leaf.width * 0.5
                        height: leaf.kind === "CLOVER" ? width : leaf.height * 0.9
                        radius: width / 2
                        x: leaf.width / 2 - width / 2 + (leaf.kind === "CLOVER" ? leaf.width * 0.2 * Math.cos(index * 2.094 + 1.57) : 0)
                        y: leaf.height / 2 - height / 2 - (leaf.kind === "CLOVER" ? leaf.height * 0.2 * Math.sin(index * 2.094 + 1.57) : 0)
                        rotation: leaf.kind === "EUCHALYPTUS" ? 30 : leaf.kind === "OLIVES" ? -25 : 0
                        color: leaf.tint
                        border.color: Qt.darker(leaf.tint, 1.5); border.width: 2
                    }
                }
                Rectangle {  // olives carry their fruit
                    visible: leaf.kind === "OLIVES"
                    width: leaf.width * 0.3; height: width * 1.2; radius: width / 2
                    x: leaf.width * 0.55; y: leaf.height * 0.45
                    color: "#3B3F1A"
                }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }
}
