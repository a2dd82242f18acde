// A city at night seen from above: the backdrop of the loading window. Streets in a loose grid,
// the river, and a glowing dashed trail between two marks, scaled to any screen.
import QtQuick
import Ombravela.Ui

Rectangle {
    id: map

    color: Theme.night

    Canvas {
        anchors.fill: parent
        renderTarget: Canvas.Image
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.scale(width / 390, height / 844)
            ctx.lineCap = "round"
            // The river.
            ctx.strokeStyle = Qt.rgba(0.30, 0.45, 0.85, 0.20)
            ctx.lineWidth = 34
            ctx.beginPath()
            ctx.moveTo(-40, 610); ctx.bezierCurveTo(90, 540, 220, 700, 430, 600)
            ctx.stroke()
            // Streets: two crossing grids, a little askew.
            ctx.strokeStyle = Qt.rgba(0.60, 0.68, 0.92, 0.13)
            ctx.lineWidth = 7
            ctx.beginPath()
            for (let i = -2; i < 12; ++i) { ctx.moveTo(-20, i * 86); ctx.lineTo(420, i * 86 - 70) }
            for (let j = -1; j < 6; ++j) { ctx.moveTo(j * 92 - 30, -20); ctx.lineTo(j * 92 + 50, 880) }
            ctx.stroke()
            ctx.strokeStyle = Qt.rgba(0.60, 0.68, 0.92, 0.07)
            ctx.lineWidth = 3
            ctx.beginPath()
            for (let k = -2; k < 12; ++k) { ctx.moveTo(-20, k * 86 + 43); ctx.lineTo(420, k * 86 - 27) }
            ctx.stroke()
            // Blocks lit here and there.
            ctx.fillStyle = Qt.rgba(1, 0.78, 0.45, 0.16)
            const lights = [[52, 128], [262, 78], [312, 306], [70, 430], [222, 508], [330, 768], [40, 726], [150, 250]]
            for (const l of lights) { ctx.beginPath(); ctx.arc(l[0], l[1], 3.5, 0, Math.PI * 2); ctx.fill() }
            // The trail and its ends.
            ctx.strokeStyle = Qt.rgba(1, 0.48, 0.1, 0.55)
            ctx.lineWidth = 5
            ctx.setLineDash([3, 4])
            ctx.beginPath()
            ctx.moveTo(48, 790); ctx.bezierCurveTo(120, 640, 40, 520, 170, 470)
            ctx.bezierCurveTo(290, 420, 300, 300, 350, 170)
            ctx.stroke()
            ctx.setLineDash([])
            ctx.fillStyle = Qt.rgba(1, 0.48, 0.1, 0.9)
            ctx.beginPath(); ctx.arc(48, 790, 8, 0, Math.PI * 2); ctx.fill()
            ctx.fillStyle = Qt.rgba(1, 0.48, 0.1, 0.25)
            ctx.beginPath(); ctx.arc(350, 170, 22, 0, Math.PI * 2); ctx.fill()
            ctx.fillStyle = Qt.rgba(1, 0.48, 0.1, 0.9)
            ctx.beginPath(); ctx.arc(350, 170, 9, 0, Math.PI * 2); ctx.fill()
        }
    }
}
