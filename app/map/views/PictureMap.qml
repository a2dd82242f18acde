// The picture map: the painted old-town plan under its camera (the fingers drag, turn and pinch
// it), the mini-map, the out-of-area card, the centre button, and the zoom viewer when open.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: pictureMap

    required property OmbNode node  // the picture map's "PlanoImagen"
    OmbNode { id: view; base: pictureMap.node; path: "Vista" }
    OmbNode { id: mini; base: pictureMap.node; path: "MiniMapa" }
    OmbNode { id: outside; base: pictureMap.node; path: "PanelFueraLimites" }
    OmbNode { id: outsideText; base: outside; path: "Texto" }
    OmbNode { id: centre; base: pictureMap.node; path: "BotonCentrar" }

    visible: node.active
    clip: true

    Image {
        anchors.fill: parent
        source: view.sprite
        fillMode: Image.PreserveAspectCrop
        cache: false
        smooth: true
    }

    MultiPointTouchArea {
        anchors.fill: parent
        maximumTouchPoints: 2
        mouseEnabled: true
        touchPoints: [TouchPoint { id: f0 }, TouchPoint { id: f1 }]
        function finger(point, index, phase) {
            return { id: index, x: point.x, y: height - point.y, dx: point.x - point.previousX,
                     dy: -(point.y - point.previousY), phase: phase }
        }
        function send(phase) {
            const list = []
            if (f0.pressed || phase === "ended") list.push(finger(f0, 0, f0.pressed ? phase : "ended"))
            if (f1.pressed) list.push(finger(f1, 1, phase))
            view.touches(list)
        }
        onPressed: send("began")
        onUpdated: send("moved")
        onReleased: send("ended")
    }

    // Paper frame, as the city map's.
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.sm
        color: "transparent"
        radius: Theme.radiusMd
        border.width: 3
        border.color: "#8C6A3F"
    }

    // Mini-map in a paper frame.
    Rectangle {
        visible: mini.active
        anchors { right: parent.right; top: parent.top; margins: Theme.xl }
        width: 120
        height: 120
        radius: Theme.radiusMd
        color: "#F4EAD2"
        border.width: 3
        border.color: "#8C6A3F"
        clip: true
        Image { anchors.fill: parent; anchors.margins: 5; source: mini.sprite; cache: false }
    }

    // Centre on the player.
    Rectangle {
        visible: centre.active
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.xl }
        width: Theme.touch + 8
        height: width
        radius: width / 2
        color: Theme.surface
        border.color: "#8C6A3F"
        border.width: 2
        Icon { anchors.centerIn: parent; name: "compass"; size: 28 }
        TapHandler { onTapped: centre.click() }
    }

    // Out of the area.
    Card {
        visible: outside.active
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.pageMargin
        Row {
            spacing: Theme.md
            Icon { name: "alert"; size: 28; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
            BodyText {
                width: pictureMap.width - 2 * Theme.pageMargin - 2 * Theme.lg - 28 - Theme.md
                anchors.verticalCenter: parent.verticalCenter
                text: outsideText.text
            }
        }
    }
}
