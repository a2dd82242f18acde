// View of the find-the-spots scene: the picture in a gilt frame; every spot found is circled in
// gold. The score and the target stand above it.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Buscar"
    felt: "#3B2F4A"
    feltDark: "#1C1524"

    OmbNode { id: board; path: "Buscar/Tablero"; optional: true }
    OmbNode { id: spots; base: board; path: "Piezas"; optional: true }
    OmbNode { id: score; path: "Buscar/Marcador"; optional: true }

    OmbPlaced {
        id: frame
        node: board
        visible: board.found
        Rectangle { anchors.fill: parent; anchors.margins: -10; radius: 6; color: "#B08D3C"; border.color: "#6E5520"; border.width: 3 }
        Image { anchors.fill: parent; source: board.sprite; fillMode: Image.Stretch; smooth: true }
        Repeater {
            model: spots.childCount
            delegate: OmbPlaced {
                id: spot
                required property int index
                node: OmbNode { base: spots; childIndex: spot.index }
                Rectangle {
                    anchors.fill: parent; anchors.margins: -4
                    radius: Math.min(width, height) / 2
                    color: "#33FFD66B"
                    border.color: "#FFD66B"; border.width: 4
                }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }
    Rectangle {
        visible: score.found
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.165
        width: parent.width * 0.36; height: parent.height * 0.06; radius: height / 2
        color: "#F6F2EA"; border.color: "#1B2440"; border.width: 2
        Text { anchors.centerIn: parent; text: "★ " + score.text; color: "#1B2440"; font.family: Theme.displayFamily; font.bold: true; font.pixelSize: parent.height * 0.5 }
    }
    BoardButtons { rootPath: "Buscar" }
}
