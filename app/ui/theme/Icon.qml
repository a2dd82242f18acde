// Line icons drawn on a 24-unit grid, so they stay sharp at any size and need no picture files.
import QtQuick
import Ombravela.Ui

Item {
    id: icon

    property string name
    property color color: Theme.ink
    property real size: 24
    property real stroke: 2.2
    readonly property bool filled: name === "play" || name === "star"

    readonly property var paths: ({
        "close": "M6 6 L18 18 M18 6 L6 18",
        "back": "M15 5 L8 12 L15 19",
        "chevronLeft": "M15 5 L8 12 L15 19",
        "chevronRight": "M9 5 L16 12 L9 19",
        "chevronDown": "M5 9 L12 16 L19 9",
        "check": "M5 12.5 L10 17.5 L19 7",
        "plus": "M12 5 L12 19 M5 12 L19 12",
        "pin": "M12 21.5 C12 21.5 5 15 5 9.5 C5 5.6 8.1 2.5 12 2.5 C15.9 2.5 19 5.6 19 9.5 C19 15 12 21.5 12 21.5 Z M9.5 9.5 A2.5 2.5 0 1 0 14.5 9.5 A2.5 2.5 0 1 0 9.5 9.5",
        "user": "M8 7.5 A4 4 0 1 0 16 7.5 A4 4 0 1 0 8 7.5 M4 21 C4 16.6 7.6 14 12 14 C16.4 14 20 16.6 20 21",
        "team": "M5 8 A3.5 3.5 0 1 0 12 8 A3.5 3.5 0 1 0 5 8 M2 20 C2 16.4 4.9 14 8.5 14 C12.1 14 15 16.4 15 20 M15 4.7 A3.5 3.5 0 1 1 15 11.3 M17.5 14.2 C20.2 14.9 22 17.1 22 20",
        "map": "M3 6 L9 3 L15 6 L21 3 L21 18 L15 21 L9 18 L3 21 Z M9 3 L9 18 M15 6 L15 21",
        "trophy": "M7 3.5 L17 3.5 L17 9 C17 11.8 14.8 14 12 14 C9.2 14 7 11.8 7 9 Z M7 5.5 L3.5 5.5 C3.5 8 5 9.8 7.2 10 M17 5.5 L20.5 5.5 C20.5 8 19 9.8 16.8 10 M12 14 L12 18 M8 21 L16 21 M9.5 18 L14.5 18",
        "book": "M4 4.5 C4 3.7 4.7 3 5.5 3 L20 3 L20 18 L5.5 18 C4.7 18 4 18.7 4 19.5 Z M4 19.5 C4 20.3 4.7 21 5.5 21 L20 21 L20 18 M8 7.5 L16 7.5",
        "settings": "M4 7 L13 7 M17 7 L20 7 M15 4.5 L15 9.5 M4 17 L7 17 M11 17 L20 17 M9 14.5 L9 19.5",
        "play": "M8 4.5 L19.5 12 L8 19.5 Z",
        "lock": "M5.5 11 L18.5 11 L18.5 21 L5.5 21 Z M8.5 11 L8.5 7.5 C8.5 5.6 10.1 4 12 4 C13.9 4 15.5 5.6 15.5 7.5 L15.5 11",
        "clock": "M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M12 7 L12 12 L15.5 14.5",
        "info": "M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M12 11 L12 16.5 M12 7.6 L12 7.7",
        "alert": "M12 3.5 L21.5 20 L2.5 20 Z M12 10 L12 14 M12 16.9 L12 17",
        "eye": "M2 12 C4.8 7 8.2 5 12 5 C15.8 5 19.2 7 22 12 C19.2 17 15.8 19 12 19 C8.2 19 4.8 17 2 12 Z M9 12 A3 3 0 1 0 15 12 A3 3 0 1 0 9 12",
        "eyeOff": "M3 3 L21 21 M10.6 5.1 C11.1 5 11.5 5 12 5 C15.8 5 19.2 7 22 12 C21.2 13.4 20.3 14.6 19.3 15.6 M14.1 14.1 C13.6 14.7 12.8 15 12 15 C10.3 15 9 13.7 9 12 C9 11.2 9.3 10.4 9.9 9.9 M6.6 6.6 C4.8 7.8 3.3 9.6 2 12 C4.8 17 8.2 19 12 19 C13.8 19 15.5 18.5 17 17.6",
        "compass": "M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M15.5 8.5 L13.5 13.5 L8.5 15.5 L10.5 10.5 Z",
        "globe": "M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M3 12 L21 12 M12 3 C9.2 6 9.2 18 12 21 M12 3 C14.8 6 14.8 18 12 21",
        "star": "M12 3 L14.7 8.6 L20.8 9.4 L16.3 13.6 L17.5 19.7 L12 16.7 L6.5 19.7 L7.7 13.6 L3.2 9.4 L9.3 8.6 Z",
        "logout": "M14 4 L19 4 L19 20 L14 20 M10 8 L6 12 L10 16 M6 12 L15 12",
        "camera": "M3 8 L7 8 L9 5 L15 5 L17 8 L21 8 L21 19 L3 19 Z M8.5 13 A3.5 3.5 0 1 0 15.5 13 A3.5 3.5 0 1 0 8.5 13",
        "edit": "M4 20 L4.8 16.2 L15.5 5.5 C16.3 4.7 17.7 4.7 18.5 5.5 C19.3 6.3 19.3 7.7 18.5 8.5 L7.8 19.2 Z M13.5 7.5 L16.5 10.5"
    })

    implicitWidth: size
    implicitHeight: size

    Component.onCompleted: {
        if (name !== "" && paths[name] === undefined)
            console.warn("Icon: no icon named '" + name + "'")
    }

    // Painted on a canvas (not a Shape): a picture is clipped like any other item, also by the
    // software renderer inside scrolled lists.
    Canvas {
        id: canvas
        anchors.fill: parent
        visible: icon.name !== ""
        renderTarget: Canvas.Image
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.scale(width / 24, height / 24)
            ctx.lineWidth = icon.filled ? 1.2 : icon.stroke
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.strokeStyle = icon.color
            ctx.fillStyle = icon.color
            ctx.path = icon.paths[icon.name] || ""
            if (icon.filled)
                ctx.fill()
            ctx.stroke()
        }
    }
    onNameChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
    onStrokeChanged: canvas.requestPaint()
}
