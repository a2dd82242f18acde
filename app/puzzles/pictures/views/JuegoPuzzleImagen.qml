// View of the picture-tiles scene: the tiles of the postcard on a dark mat; tapping a tile moves it
// on to the next place.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/boardkit"

BoardScreen {
    id: view
    rootPath: "Cuadro"
    felt: "#2F4F5F"
    feltDark: "#16262E"

    OmbNode { id: board; path: "Cuadro/Tablero"; optional: true }
    OmbNode { id: tiles; base: board; path: "Piezas"; optional: true }

    OmbPlaced {
        node: board
        visible: board.found
        Rectangle { anchors.fill: parent; anchors.margins: -10; radius: 8; color: "#1B2A31"; border.color: "#0E171B"; border.width: 3 }
        Repeater {
            model: tiles.childCount
            delegate: OmbPlaced {
                id: tile
                required property int index
                node: OmbNode { base: tiles; childIndex: tile.index }
                Image { anchors.fill: parent; anchors.margins: 1.5; source: tile.node.sprite; fillMode: Image.Stretch; smooth: true }
                Rectangle { anchors.fill: parent; anchors.margins: 1.5; color: "transparent"; border.color: "#55FFFFFF"; border.width: 1 }
            }
        }
        BoardTouch { anchors.fill: parent; surface: board }
    }
}
