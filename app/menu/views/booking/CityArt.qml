// The booking page's picture on the dark band: the old town's roofs and towers at dusk, the
// teams' route dotted across it to the orange pin.
import QtQuick
import Ombravela.Ui

Canvas {
    id: art

    renderTarget: Canvas.Image
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        // A few stars over the town.
        ctx.fillStyle = Qt.rgba(1, 1, 1, 0.55)
        const stars = [[0.08, 0.18], [0.22, 0.08], [0.36, 0.26], [0.55, 0.12], [0.68, 0.3], [0.9, 0.1], [0.47, 0.42],
                       [0.14, 0.45], [0.8, 0.22]]
        for (const st of stars) {
            ctx.beginPath()
            ctx.arc(st[0] * width, st[1] * height, 1.6, 0, 2 * Math.PI)
            ctx.fill()
        }
        const s = Math.min(width / 350, height / 150)
        ctx.translate((width - 350 * s) / 2, height - 150 * s)
        ctx.scale(s, s)

        // The far row of houses, then the towers, then the near row.
        ctx.fillStyle = "#2C3866"
        ctx.beginPath()
        ctx.moveTo(0, 150)
        const far = [[0, 96], [26, 80], [52, 96], [52, 88], [80, 70], [108, 88], [108, 100], [140, 84], [172, 100],
                     [172, 90], [204, 74], [236, 90], [236, 98], [266, 82], [296, 98], [296, 86], [324, 72], [350, 86]]
        for (const p of far) ctx.lineTo(p[0], p[1])
        ctx.lineTo(350, 150)
        ctx.closePath()
        ctx.fill()

        ctx.fillStyle = "#34427A"
        ctx.fillRect(118, 34, 26, 80)           // cathedral tower
        ctx.beginPath()
        ctx.moveTo(114, 36); ctx.lineTo(131, 6); ctx.lineTo(148, 36); ctx.closePath()
        ctx.fill()
        ctx.fillRect(246, 50, 20, 64)           // bell tower
        ctx.beginPath()
        ctx.arc(256, 50, 10, Math.PI, 0)
        ctx.fill()

        ctx.fillStyle = "#3E4C88"
        ctx.beginPath()
        ctx.moveTo(0, 150)
        const near = [[0, 118], [34, 100], [68, 118], [68, 112], [98, 96], [128, 112], [128, 120], [166, 102],
                      [204, 120], [204, 110], [238, 94], [272, 110], [272, 116], [312, 100], [350, 116]]
        for (const p of near) ctx.lineTo(p[0], p[1])
        ctx.lineTo(350, 150)
        ctx.closePath()
        ctx.fill()

        // Lit windows.
        ctx.fillStyle = "#FFD37A"
        const windows = [[20, 124], [44, 130], [86, 122], [110, 128], [150, 126], [186, 132], [222, 120], [252, 128],
                         [292, 124], [322, 130], [127, 52], [127, 72], [252, 66]]
        for (const w of windows) ctx.fillRect(w[0], w[1], 7, 10)

        // The route and the pin.
        ctx.strokeStyle = "#FF7A1A"
        ctx.lineWidth = 4
        ctx.lineCap = "round"
        ctx.setLineDash([1.5, 3])
        ctx.beginPath()
        ctx.moveTo(18, 146)
        ctx.bezierCurveTo(90, 120, 150, 150, 200, 112)
        ctx.bezierCurveTo(236, 86, 270, 82, 300, 56)
        ctx.stroke()
        ctx.setLineDash([])

        ctx.fillStyle = "#FF7A1A"
        ctx.strokeStyle = "#1B2440"
        ctx.lineWidth = 3
        ctx.beginPath()
        ctx.moveTo(304, 58)
        ctx.bezierCurveTo(290, 40, 282, 32, 282, 20)
        ctx.arc(304, 20, 22, Math.PI, 0)
        ctx.bezierCurveTo(326, 32, 318, 40, 304, 58)
        ctx.closePath()
        ctx.fill()
        ctx.stroke()
        ctx.fillStyle = "#1B2440"
        ctx.beginPath()
        ctx.arc(304, 20, 8, 0, 2 * Math.PI)
        ctx.fill()

        // The town fades into the band below it.
        const fade = ctx.createLinearGradient(0, 112, 0, 151)
        fade.addColorStop(0, Qt.rgba(0.106, 0.141, 0.251, 0))
        fade.addColorStop(1, Qt.rgba(0.106, 0.141, 0.251, 1))
        ctx.fillStyle = fade
        ctx.fillRect(-400, 112, 1150, 40)
    }
}
