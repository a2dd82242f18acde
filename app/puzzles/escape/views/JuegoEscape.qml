// View of the sliding-blocks scene: a wooden tray with a grooved grid, pale wooden blocks and the
// red win block, the gap in the frame where it slides out. The player drags blocks with a finger.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Escape"
    felt: "#2B4B6F"
    feltDark: "#15263D"

    OmbNode { id: board; path: "Escape/Tablero"; optional: true }
    OmbNode { id: exit; base: board; path: "Salida"; optional: true }
    OmbNode { id: blocks; base: board; path: "Bloques"; optional: true }
    OmbNode { id: manager; path: "Escape/GameManager"; optional: true }

    OmbPlaced {
        id: tray
        node: board
        visible: board.found
        // The win block lies horizontally: its height is one cell.
        readonly property real cellGuess: blocksRepeater.count > 0 ? blocksRepeater.itemAt(0).height : height / 6

        // The frame: dark walnut around the tray.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -tray.width * 0.05
            radius: tray.width * 0.04
            color: "#5B3A1E"
            border.color: "#3A230F"
            border.width: 2
            Rectangle {
                anchors.fill: parent; anchors.margins: 3; radius: parent.radius - 2
                color: "transparent"; border.color: "#80A06A40"; border.width: 2
            }
        }
        // The way out.
        OmbPlaced {
            node: exit
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: parent.height * 0.08; anchors.bottomMargin: parent.height * 0.08
                color: "#D9A441"
                Text { anchors.centerIn: parent; text: "›"; color: "#5B3A1E"; font.pixelSize: parent.height * 0.8; font.bold: true }
            }
        }
        // The tray with its grooves.
        Rectangle {
            anchors.fill: parent
            color: "#C8A677"
            Canvas {
                anchors.fill: parent
                property real step: tray.cellGuess
                onStepChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = "#9C7A4C"
                    ctx.lineWidth = 1.5
                    if (step <= 1) return
                    for (let x = step; x < width - 1; x += step) { ctx.beginPath(); ctx.moveTo(x, 0); ctx.lineTo(x, height); ctx.stroke() }
                    for (let y = step; y < height - 1; y += step) { ctx.beginPath(); ctx.moveTo(0, y); ctx.lineTo(width, y); ctx.stroke() }
                }
            }
        }
        Repeater {
            id: blocksRepeater
            model: blocks.childCount
            delegate: OmbPlaced {
                id: piece
                required property int index
                node: OmbNode { base: blocks; childIndex: piece.index }
                readonly property bool winner: node.style === "ganador"
                readonly property real unit: Math.min(width, height)
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: piece.unit * 0.07
                    radius: piece.unit * 0.18
                    color: "#40000000"
                    anchors.topMargin: piece.unit * 0.11
                    anchors.leftMargin: piece.unit * 0.1
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: piece.unit * 0.07
                    radius: piece.unit * 0.18
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: piece.winner ? "#E5533D" : "#F1DEB8" }
                        GradientStop { position: 1.0; color: piece.winner ? "#A8261A" : "#D4B47F" }
                    }
                    border.color: piece.winner ? "#7A160C" : "#9E7A45"
                    border.width: Math.max(1, piece.unit * 0.04)
                    // Grain or the win block's mark.
                    Rectangle {
                        visible: !piece.winner
                        anchors.centerIn: parent
                        width: node.style === "vertical" ? parent.width * 0.18 : parent.width * 0.7
                        height: node.style === "vertical" ? parent.height * 0.7 : parent.height * 0.18
                        radius: Math.min(width, height) / 2
                        color: "#33825C2C"
                    }
                    Text {
                        visible: piece.winner
                        anchors.centerIn: parent
                        text: "★"
                        color: "#FFE7A8"
                        font.pixelSize: piece.unit * 0.5
                    }
                }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }

    BoardButtons { rootPath: "Escape" }
}
