// View of the jigsaw riddle "Puzzle": the trial's picture in jigsaw pieces on a felt tray, the
// hint and give-up buttons filling as they recharge.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/rings"

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "CanvasPuzzle"
    boardSide: Math.min(width * 0.94, height * 0.64 * 0.8)
    boardHeight: boardSide / 0.8

    OmbNode { id: board; path: "CanvasPuzzle/Tablero" }
    OmbNode { id: guide; base: board; path: "Escalador/Guia" }
    OmbNode { id: pieces; base: board; path: "Piezas" }

    board: TableroPiezas {
        anchors.fill: parent
        board: board; guide: guide; pieces: pieces
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.04 }
        spacing: 12
        BotonRelleno { path: "CanvasPuzzle/BotonAyuda"; width: view.width * 0.42 }
        BotonRelleno { path: "CanvasPuzzle/BotonResolver"; width: view.width * 0.42 }
    }
}
