// A ring node drawn as a brass drum of letter tiles turning round its axis: each tile sits on the
// drum by its place on the wheel, shrinking and darkening towards the edges; the finger turns it.
// `unit` is pixels per design unit of the ring's layout.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: ring

    property OmbNode base: null
    property string path: ""
    property real unit: 1
    property real faceHeight: 60
    property bool locked: !surface.active

    OmbNode { id: node; base: ring.base; path: ring.path }
    OmbNode { id: content; base: node; path: "Contenido" }
    OmbNode { id: surface; base: node; path: "Superficie" }

    readonly property real span: Math.max(1, content.childCount) * faceHeight
    // The drum's radius in design units: a full turn of faces, never flatter than the window.
    readonly property real radius: Math.max(span / (2 * Math.PI), height / unit / 2)

    clip: true

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusSm
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#3B2A17" }
            GradientStop { position: 0.18; color: "#8A6A3C" }
            GradientStop { position: 0.5; color: "#E9D7AE" }
            GradientStop { position: 0.82; color: "#8A6A3C" }
            GradientStop { position: 1.0; color: "#3B2A17" }
        }
    }

    Repeater {
        model: content.childCount
        delegate: Item {
            id: face
            OmbNode { id: tile; base: content; childIndex: index }
            OmbNode { id: letter; base: tile; path: "Texto" }
            // Its place on the wheel, taken round the turn: a face and one a turn away sit alike.
            readonly property real raw: (tile.offsetMin.y + tile.offsetMax.y) / 2
            readonly property real centre: ((raw + ring.span / 2) % ring.span + ring.span) % ring.span - ring.span / 2
            readonly property real angle: centre / ring.radius
            readonly property real facing: Math.cos(angle)
            visible: tile.active && Math.abs(angle) < Math.PI / 2 && facing > 0.08
            width: ring.width
            height: ring.faceHeight * ring.unit * facing
            y: ring.height / 2 - Math.sin(angle) * ring.radius * ring.unit - height / 2
            z: facing

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 3
                anchors.rightMargin: 3
                anchors.topMargin: 1
                anchors.bottomMargin: 1
                radius: 4
                color: tile.color
                opacity: 0.35 + 0.65 * face.facing
                border.color: "#5E4522"
                border.width: 1
            }
            Text {
                anchors.centerIn: parent
                text: letter.text
                color: letter.textColor
                opacity: 0.3 + 0.7 * face.facing
                font.family: Theme.displayFamily
                font.pixelSize: Math.max(8, ring.faceHeight * ring.unit * 0.62)
                font.weight: letter.style === "ringLetterOn" ? Font.Black : Font.DemiBold
                transform: Scale { origin.y: 0; yScale: face.facing }
                y: (parent.height - height * face.facing) / 2
            }
        }
    }

    // Shading of the drum's curve over the tiles.
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusSm
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#B0000000" }
            GradientStop { position: 0.3; color: "#00000000" }
            GradientStop { position: 0.7; color: "#00000000" }
            GradientStop { position: 1.0; color: "#B0000000" }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !ring.locked
        property real last: 0
        function finger(phase, mouse, dy) {
            surface.touches([{ id: 0, x: mouse.x / ring.unit, y: -mouse.y / ring.unit, dx: 0, dy: dy, phase: phase }])
        }
        onPressed: mouse => { last = -mouse.y / ring.unit; finger("began", mouse, 0) }
        onPositionChanged: mouse => {
            const y = -mouse.y / ring.unit
            finger("moved", mouse, y - last)
            last = y
        }
        onReleased: mouse => finger("ended", mouse, 0)
    }
}
