// The city map as the game shows it: the painted map (tiles or the drawn plan, route, markers) on
// an old-paper frame, a compass that turns with the camera, and the distance to the target.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: cityMap

    // Where the map's node tree is: "<root>/MapsOmbravela".
    property string path: "Mapa/MapsOmbravela"

    OmbNode { id: map; path: cityMap.path }
    OmbNode { id: picture; base: map; path: "mapaPergamino" }
    OmbNode { id: rig; base: map; path: "CameraRig" }
    OmbNode { id: panel; base: map; path: "PanelDistancia" }
    OmbNode { id: distance; base: panel; path: "DistanciaObjetivo" }

    clip: true

    Rectangle { anchors.fill: parent; color: "#EEE3C8" }

    Image {
        anchors.fill: parent
        source: picture.sprite
        fillMode: Image.PreserveAspectCrop
        smooth: true
        cache: false
        asynchronous: false
    }

    // The player's fingers go to the map's camera (drag, two-finger turn and pinch).
    MultiPointTouchArea {
        id: touch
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
            picture.touches(list)
        }
        onPressed: send("began")
        onUpdated: send("moved")
        onReleased: send("ended")
    }

    // Aged edges: the paper darkens towards the frame.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height * 0.16
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#AA5A3D1E" }
            GradientStop { position: 1.0; color: "#005A3D1E" }
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height * 0.22
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#005A3D1E" }
            GradientStop { position: 1.0; color: "#B35A3D1E" }
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.sm
        color: "transparent"
        radius: Theme.radiusMd
        border.width: 3
        border.color: "#8C6A3F"
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.sm + 6
        color: "transparent"
        radius: Theme.radiusMd - 4
        border.width: 1
        border.color: "#A8865A"
    }

    // Compass rose: north turns with the camera.
    Item {
        id: compass
        width: 76
        height: 76
        anchors { right: parent.right; top: parent.top; margins: Theme.xl }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "#F4EAD2"
            border.width: 3
            border.color: "#8C6A3F"
        }
        Item {
            anchors.fill: parent
            rotation: -rig.rotation
            Canvas {
                anchors.fill: parent
                onPaint: {
                    const c = getContext("2d")
                    const w = width, h = height, r = w / 2 - 8
                    c.reset()
                    c.translate(w / 2, h / 2)
                    c.fillStyle = "#A3221B"
                    c.beginPath(); c.moveTo(0, -r); c.lineTo(9, 0); c.lineTo(-9, 0); c.closePath(); c.fill()
                    c.fillStyle = "#3B2412"
                    c.beginPath(); c.moveTo(0, r); c.lineTo(9, 0); c.lineTo(-9, 0); c.closePath(); c.fill()
                    c.fillStyle = "#F2C14E"
                    c.beginPath(); c.arc(0, 0, 4, 0, 2 * Math.PI); c.fill()
                }
            }
            Text {
                text: "N"
                anchors.horizontalCenter: parent.horizontalCenter
                y: -4
                color: "#A3221B"
                font.family: Theme.displayFamily
                font.pixelSize: 15
                font.weight: Theme.weightHeavy
                style: Text.Outline
                styleColor: "#F4EAD2"
            }
        }
    }

    // Distance to the target, while the target is shown.
    Rectangle {
        visible: panel.active
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Theme.xxl + Theme.lg }
        width: row.width + 2 * Theme.xl
        height: Theme.buttonHeight + Theme.sm
        radius: height / 2
        color: Theme.night
        border.width: 3
        border.color: "#F2C14E"
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.md
            Icon { name: "pin"; size: 28; color: "#F2C14E"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: distance.text + " m"
                color: Theme.inkOnNight
                font.family: Theme.displayFamily
                font.pixelSize: Theme.titleSize
                font.weight: Theme.weightHeavy
            }
        }
    }
}
