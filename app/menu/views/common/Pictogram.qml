// Line pictures of the start-up screens that the shared icon set does not have (the adventure
// features, the notices), on the same 24-unit grid; other names fall back to the shared Icon.
import QtQuick
import Ombravela.Ui

Item {
    id: pictogram

    property string name
    property color color: Theme.ink
    property real size: 24
    property real stroke: 2.2

    readonly property var paths: ({
        "audio": "M4 15.5 L4 12 C4 7.6 7.6 4 12 4 C16.4 4 20 7.6 20 12 L20 15.5 M4 14 L7.5 14 L7.5 20 L4 20 Z M16.5 14 L20 14 L20 20 L16.5 20 Z",
        "dog": "M7.5 16.8 C7.5 14 9.6 12.2 12 12.2 C14.4 12.2 16.5 14 16.5 16.8 C16.5 18.8 14.8 19.8 12 19.8 C9.2 19.8 7.5 18.8 7.5 16.8 Z M3.6 11 A1.9 2.2 0 1 0 7.4 11 A1.9 2.2 0 1 0 3.6 11 M16.6 11 A1.9 2.2 0 1 0 20.4 11 A1.9 2.2 0 1 0 16.6 11 M7.3 6.6 A1.9 2.3 0 1 0 11.1 6.6 A1.9 2.3 0 1 0 7.3 6.6 M12.9 6.6 A1.9 2.3 0 1 0 16.7 6.6 A1.9 2.3 0 1 0 12.9 6.6",
        "stairs": "M3 20.5 L8 20.5 L8 15.5 L13 15.5 L13 10.5 L18 10.5 L18 5.5 L21.5 5.5",
        "battery": "M2.5 7.5 L18 7.5 L18 17.5 L2.5 17.5 Z M18 10.5 L21 10.5 L21 14.5 L18 14.5 M6 10.5 L6 14.5 M9.5 10.5 L9.5 14.5 M13 10.5 L13 14.5",
        "terms": "M5.5 2.5 L14 2.5 L18.5 7 L18.5 21.5 L5.5 21.5 Z M14 2.5 L14 7 L18.5 7 M8.5 14.5 L11 17 L15.5 11.5",
        "ticket": "M2.5 7 L21.5 7 L21.5 10 C20.4 10 19.5 10.9 19.5 12 C19.5 13.1 20.4 14 21.5 14 L21.5 17 L2.5 17 L2.5 14 C3.6 14 4.5 13.1 4.5 12 C4.5 10.9 3.6 10 2.5 10 Z M15 7.5 L15 9 M15 11.2 L15 12.8 M15 15 L15 16.5",
        "mountain": "M2 19.5 L9 7.5 L13.2 14.5 L16 10.5 L22 19.5 Z"
    })
    readonly property bool own: paths[name] !== undefined
    readonly property bool filled: name === "dog" || name === "mountain"

    implicitWidth: size
    implicitHeight: size

    Icon {
        anchors.fill: parent
        visible: !pictogram.own && pictogram.name !== ""
        name: pictogram.own ? "" : pictogram.name
        size: pictogram.size
        stroke: pictogram.stroke
        color: pictogram.color
    }
    Canvas {
        id: canvas
        anchors.fill: parent
        visible: pictogram.own
        renderTarget: Canvas.Image
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.scale(width / 24, height / 24)
            ctx.lineWidth = pictogram.stroke
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.strokeStyle = pictogram.color
            ctx.fillStyle = pictogram.color
            ctx.path = pictogram.paths[pictogram.name] || ""
            if (pictogram.filled)
                ctx.fill()
            else
                ctx.stroke()
        }
    }
    onNameChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
    onWidthChanged: canvas.requestPaint()
}
