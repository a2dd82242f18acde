// Line icons the shared set lacks (phone, chat, document, shield, ticket), drawn like the shared
// Icon on a 24-unit grid. Other names fall through to the shared set.
import QtQuick
import Ombravela.Ui

Item {
    id: icon

    property string name
    property color color: Theme.ink
    property real size: 24
    property real stroke: 2.2

    readonly property var paths: ({
        "phone": "M6.5 3.5 L9.5 3.5 L11 8 L8.8 9.6 C9.9 11.9 12.1 14.1 14.4 15.2 L16 13 L20.5 14.5 L20.5 17.5 C20.5 19.2 19.2 20.5 17.5 20.5 C10 20.5 3.5 14 3.5 6.5 C3.5 4.8 4.8 3.5 6.5 3.5 Z",
        "chat": "M4 5.5 C4 4.7 4.7 4 5.5 4 L18.5 4 C19.3 4 20 4.7 20 5.5 L20 15 C20 15.8 19.3 16.5 18.5 16.5 L10 16.5 L5.5 20 L6 16.5 L5.5 16.5 C4.7 16.5 4 15.8 4 15 Z M8 9 L16 9 M8 12.5 L13 12.5",
        "document": "M6 3 L14 3 L19 8 L19 21 L6 21 Z M14 3 L14 8 L19 8 M9 12.5 L16 12.5 M9 16 L16 16",
        "shield": "M12 3 L19.5 6 L19.5 11.5 C19.5 16 16.3 19.6 12 21 C7.7 19.6 4.5 16 4.5 11.5 L4.5 6 Z M8.5 12 L11 14.5 L15.5 9.5",
        "ticket": "M3 7 L21 7 L21 10 C19.9 10 19 10.9 19 12 C19 13.1 19.9 14 21 14 L21 17 L3 17 L3 14 C4.1 14 5 13.1 5 12 C5 10.9 4.1 10 3 10 Z M14.5 7 L14.5 9 M14.5 11 L14.5 13 M14.5 15 L14.5 17"
    })
    readonly property bool own: paths[name] !== undefined

    implicitWidth: size
    implicitHeight: size

    Canvas {
        id: canvas
        anchors.fill: parent
        visible: icon.own
        renderTarget: Canvas.Image
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.scale(width / 24, height / 24)
            ctx.lineWidth = icon.stroke
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.strokeStyle = icon.color
            ctx.path = icon.paths[icon.name] || ""
            ctx.stroke()
        }
    }
    Icon {
        anchors.fill: parent
        visible: !icon.own
        name: icon.own ? "" : icon.name
        color: icon.color
        size: icon.size
        stroke: icon.stroke
    }
    onNameChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
}
