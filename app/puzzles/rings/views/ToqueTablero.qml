// Sends the player's finger to a board node, normalised to this item (x 0 to 1 left to right,
// y 0 to 1 bottom to top), as the games' boards read it.
import QtQuick
import Ombravela.Engine

MouseArea {
    property OmbNode node
    function send(mouse, phase) {
        node.touches([{ id: 0, x: mouse.x / width, y: 1 - mouse.y / height, dx: 0, dy: 0, phase: phase }])
    }
    onPressed: (mouse) => send(mouse, "began")
    onPositionChanged: (mouse) => send(mouse, "moved")
    onReleased: (mouse) => send(mouse, "ended")
}
