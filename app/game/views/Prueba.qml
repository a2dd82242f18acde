// The trial screen's layer over the game screen. Its clue panels and street selector draw here
// once the screen design gives them nodes; the game screen below stays visible meanwhile.
import QtQuick

Item {
    anchors.fill: parent
}
