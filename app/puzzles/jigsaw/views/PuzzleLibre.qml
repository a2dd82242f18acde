// View of the stand-alone jigsaw "JuegoPuzzle": the bay in jigsaw pieces on a felt tray.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/rings"

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "JuegoPuzzle"
    boardSide: Math.min(width * 0.94, height * 0.64 * 0.8)
    boardHeight: boardSide / 0.8

    OmbNode { id: board; path: "JuegoPuzzle/Tablero" }
    OmbNode { id: guide; base: board; path: "Guia" }
    OmbNode { id: pieces; base: board; path: "Piezas" }

    board: TableroPiezas {
        anchors.fill: parent
        board: board; guide: guide; pieces: pieces
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.04 }
        spacing: 12
        NodeButton { path: "JuegoPuzzle/BotonPista"; width: view.width * 0.42 }
        NodeButton { path: "JuegoPuzzle/BotonResolver"; width: view.width * 0.42 }
    }
}
