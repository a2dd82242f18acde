// The player's finger on a board: reported to the board's touch surface as fractions of this
// item (y upwards), also while the finger is held outside it.
import QtQuick
import Ombravela.Engine

MultiPointTouchArea {
    id: area
    required property OmbNode surface
    maximumTouchPoints: 1
    mouseEnabled: true
    touchPoints: [TouchPoint { id: f0 }]
    function send(phase) {
        if (width <= 0 || height <= 0) return
        surface.touches([{ id: 0, x: f0.x / width, y: 1 - f0.y / height, dx: 0, dy: 0, phase: phase }])
    }
    onPressed: send("began")
    onUpdated: send("moved")
    onReleased: send("ended")
}
