// A picture enlarged: dark backdrop, the picture at the viewer's scale and offset, pinch or the
// wheel to zoom, drag to move; it closes itself when fully zoomed out.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: viewer

    required property OmbNode node  // "ZoomImagen"
    OmbNode { id: picture; base: viewer.node; path: "Imagen" }

    visible: node.active
    color: "#F2101420"
    clip: true

    Image {
        width: parent.width
        height: parent.height
        fillMode: Image.PreserveAspectFit
        source: picture.sprite
        cache: false
        transformOrigin: Item.Center
        scale: picture.scale
        x: picture.offsetMin.x
        y: -picture.offsetMin.y
    }

    MultiPointTouchArea {
        anchors.fill: parent
        maximumTouchPoints: 2
        mouseEnabled: true
        touchPoints: [TouchPoint { id: g0 }, TouchPoint { id: g1 }]
        function finger(point, index, phase) {
            return { id: index, x: point.x, y: height - point.y, dx: point.x - point.previousX,
                     dy: -(point.y - point.previousY), phase: phase }
        }
        function send(phase) {
            const list = []
            if (g0.pressed || phase === "ended") list.push(finger(g0, 0, g0.pressed ? phase : "ended"))
            if (g1.pressed) list.push(finger(g1, 1, phase))
            viewer.node.touches(list)
        }
        onPressed: send("began")
        onUpdated: send("moved")
        onReleased: send("ended")
    }

    NodeButton {
        base: viewer.node
        path: "BotonCerrar"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Theme.xl }
        width: parent.width * 0.5
    }
}
