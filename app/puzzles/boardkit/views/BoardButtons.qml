// The hint and solve buttons under a board.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Row {
    id: row
    required property string rootPath
    property string hintPath: rootPath + "/Pista"
    property string solvePath: rootPath + "/Resolver"
    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.05 }
    spacing: parent.width * 0.05
    NodeButton { path: row.hintPath; kind: "onNight"; width: row.parent.width * 0.41; optionalNode: true }
    NodeButton { path: row.solvePath; kind: "primary"; width: row.parent.width * 0.41; optionalNode: true }
}
