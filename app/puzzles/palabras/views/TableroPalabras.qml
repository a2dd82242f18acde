// The word board: wooden letter tiles on sunken wells, drawn where the board's nodes put them
// (world units around the board's centre, in design pixels), scaled to fit. The player's finger
// goes to the board, which picks the tile under it.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: view

    property OmbNode board: null
    // The design area the board's touch coordinates are measured in (ControladorJuegoPalabras).
    readonly property real areaWidth: 1000
    readonly property real areaHeight: 600

    readonly property real reachX: {
        let m = 1
        for (let i = 0; i < slots.count; ++i) { const it = slots.itemAt(i); if (it) m = Math.max(m, it.reachX) }
        return m
    }
    readonly property real reachY: {
        let m = 1
        for (let i = 0; i < slots.count; ++i) { const it = slots.itemAt(i); if (it) m = Math.max(m, it.reachY) }
        return m
    }
    readonly property real fit: Math.min(width / (2 * reachX + 40), height / (2 * reachY + 40))

    Item {
        id: centre
        x: view.width / 2
        y: view.height / 2
        scale: view.fit
        transformOrigin: Item.TopLeft

        Repeater {
            id: slots
            model: view.board ? view.board.childCount : 0
            delegate: Item {
                id: slot
                required property int index
                OmbNode { id: slotNode; base: view.board; childIndex: slot.index; optional: true }
                OmbNode { id: hint; base: slotNode; path: "TextoCasilla"; optional: true }
                OmbNode { id: tile; base: slotNode; path: "Casilla"; optional: true }
                OmbNode { id: letter; base: tile; path: "Letra"; optional: true }
                readonly property real reachX: Math.max(Math.abs(slotNode.offsetMin.x), Math.abs(slotNode.offsetMax.x))
                readonly property real reachY: Math.max(Math.abs(slotNode.offsetMin.y), Math.abs(slotNode.offsetMax.y))
                visible: slotNode.found && slotNode.active
                z: slot.index
                x: slotNode.offsetMin.x
                y: -slotNode.offsetMax.y
                width: slotNode.offsetMax.x - slotNode.offsetMin.x
                height: slotNode.offsetMax.y - slotNode.offsetMin.y

                Rectangle {  // the well
                    anchors.fill: parent
                    anchors.margins: 6
                    radius: 14
                    color: "#E3D6BF"
                    border.width: 3
                    border.color: "#CDBB9C"
                    Text {
                        anchors.centerIn: parent
                        text: hint.text
                        textFormat: Text.PlainText
                        color: "#A8967A"
                        font.family: Theme.displayFamily
                        font.pixelSize: 40
                    }
                }
                Item {  // the tile, placed inside its well
                    id: face
                    readonly property bool space: letter.text === " "
                    visible: tile.found
                    x: slot.width / 2 + tile.offsetMin.x
                    y: slot.height / 2 - tile.offsetMax.y
                    width: tile.offsetMax.x - tile.offsetMin.x
                    height: tile.offsetMax.y - tile.offsetMin.y
                    Rectangle {  // lip
                        visible: !face.space
                        anchors.fill: parent
                        anchors.margins: 6
                        anchors.topMargin: 12
                        radius: 14
                        color: "#9A5B22"
                    }
                    Rectangle {
                        visible: !face.space
                        anchors.fill: parent
                        anchors.margins: 6
                        anchors.bottomMargin: 12
                        radius: 14
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: "#FFD79A" }
                            GradientStop { position: 1.0; color: "#F2B35C" }
                        }
                        border.width: 2
                        border.color: "#C98436"
                        Text {
                            anchors.centerIn: parent
                            text: letter.text
                            textFormat: Text.PlainText
                            color: "#3C281E"
                            font.family: Theme.displayFamily
                            font.weight: Theme.weightHeavy
                            font.pixelSize: Math.max(1, Math.min(letter.fontSize, parent.height * 0.8))
                        }
                    }
                }
            }
        }
    }

    // One finger drags a tile; its board point goes to the board in the design area.
    MultiPointTouchArea {
        anchors.fill: parent
        maximumTouchPoints: 1
        mouseEnabled: true
        touchPoints: [TouchPoint { id: finger }]
        function send(phase) {
            const bx = (finger.x - centre.x) / view.fit + view.areaWidth / 2
            const by = (centre.y - finger.y) / view.fit + view.areaHeight / 2
            if (view.board) view.board.touches([{ id: 0, x: bx, y: by, dx: 0, dy: 0, phase: phase }])
        }
        onPressed: send("began")
        onUpdated: send("moved")
        onReleased: send("ended")
    }
}
