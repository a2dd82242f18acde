// The 360-degree search: the panorama as the phone sees it, the crosshair, the hidden spot when in
// view, the pointer towards it, the energy bar, and the opening explanation.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: screen
    anchors.fill: parent

    OmbNode { id: canvas; path: "Canvas360" }
    OmbNode { id: view; base: canvas; path: "Vista" }
    OmbNode { id: spot; base: canvas; path: "Objetivo" }
    OmbNode { id: pointer; base: canvas; path: "Indicador" }
    OmbNode { id: arrow; base: canvas; path: "Flecha" }
    OmbNode { id: energy; base: canvas; path: "Barra/Energia" }
    OmbNode { id: energyLabel; base: canvas; path: "TextoEnergia" }
    OmbNode { id: help; base: canvas; path: "BotonMostrarAyuda360" }
    OmbNode { id: done; base: canvas; path: "ConseguidoPanel" }
    OmbNode { id: doneText; base: done; path: "Texto" }
    OmbNode { id: intro; base: canvas; path: "PanelExplicacion" }
    OmbNode { id: introTitle; base: intro; path: "Titulo" }
    OmbNode { id: introText; base: intro; path: "Texto" }
    OmbNode { id: dev; base: canvas; path: "PanelPrueba" }
    OmbNode { id: devReadings; base: dev; path: "Lecturas" }

    Rectangle { anchors.fill: parent; color: "#0B0F1A" }
    Image { anchors.fill: parent; source: view.sprite; fillMode: Image.Stretch; smooth: true; cache: false }
    // Where the phone has no rotation sensor, dragging looks around.
    MultiPointTouchArea {
        anchors.fill: parent
        maximumTouchPoints: 1
        mouseEnabled: true
        touchPoints: [TouchPoint { id: f0 }]
        function send(phase) {
            view.touches([{ id: 0, x: f0.x, y: height - f0.y, dx: f0.x - f0.previousX, dy: -(f0.y - f0.previousY), phase: phase }])
        }
        onPressed: send("began")
        onUpdated: send("moved")
        onReleased: send("ended")
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#90000000" }
            GradientStop { position: 0.2; color: "#00000000" }
            GradientStop { position: 0.8; color: "#00000000" }
            GradientStop { position: 1.0; color: "#A0000000" }
        }
    }

    // The hidden spot: a glowing ring where it is seen.
    Item {
        visible: spot.active
        x: screen.width * spot.anchorMin.x - width / 2
        y: screen.height * (1 - spot.anchorMin.y) - height / 2
        width: 84
        height: 84
        Rectangle { anchors.fill: parent; radius: width / 2; color: "#40FFD54F"; border.color: "#FFD54F"; border.width: 4 }
        Rectangle { anchors.centerIn: parent; width: 26; height: 26; radius: 13; color: "#FFD54F" }
    }

    // Crosshair.
    Item {
        anchors.centerIn: parent
        width: 64
        height: 64
        Rectangle { anchors.centerIn: parent; width: 64; height: 64; radius: 32; color: "transparent"; border.color: "#FFFFFF"; border.width: 3 }
        Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; color: Theme.accent }
    }

    // Pointer towards the spot (or the arrow, as the setting says).
    Item {
        visible: pointer.active || arrow.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: screen.height * 0.2
        width: 72
        height: 72
        rotation: pointer.rotation
        Rectangle { anchors.fill: parent; radius: 36; color: "#80000000"; visible: pointer.active }
        // An arrow with a tail, pointing up before it is turned.
        Rectangle { x: parent.width / 2 - 3; y: 14; width: 6; height: 44; radius: 3; color: arrow.active ? Theme.warning : Theme.accent }
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            size: 40
            stroke: 3.2
            name: "back"
            rotation: 90
            color: arrow.active ? Theme.warning : Theme.accent
        }
    }

    // Energy bar.
    Column {
        x: screen.width * 0.1
        width: screen.width * 0.8
        y: screen.height - 112
        spacing: Theme.sm
        Text {
            text: energyLabel.text
            color: "#FFFFFF"
            font.family: Theme.displayFamily
            font.pixelSize: Theme.captionSize
            font.weight: Theme.weightBold
        }
        Rectangle {
            width: parent.width
            height: 26
            radius: 13
            color: "#66000000"
            border.color: "#FFFFFF"
            border.width: 2
            Rectangle {
                x: 3; y: 3
                height: parent.height - 6
                width: Math.max(height, (parent.width - 6) * energy.fillAmount)
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "#FFB300" }
                    GradientStop { position: 1.0; color: Theme.accent }
                }
            }
        }
    }

    Rectangle {
        visible: help.active
        x: screen.width - 72
        y: 52
        width: 52; height: 52; radius: 26
        color: "#80000000"
        border.color: "#FFFFFF"
        border.width: 2
        Text { anchors.centerIn: parent; text: "?"; color: "#FFFFFF"; font.pixelSize: 26; font.weight: Theme.weightBold }
        MouseArea { anchors.fill: parent; onClicked: help.click() }
    }

    Card {
        visible: done.active
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.verticalCenter: parent.verticalCenter
        height: 120
        Heading { anchors.centerIn: parent; text: doneText.text; color: Theme.success }
    }

    Rectangle { anchors.fill: parent; color: Theme.scrim; visible: intro.active }
    Card {
        visible: intro.active
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.verticalCenter: parent.verticalCenter
        height: introColumn.height + 2 * Theme.xl
        Column {
            id: introColumn
            x: Theme.xl
            y: Theme.xl
            width: parent.width - 2 * Theme.xl
            spacing: Theme.lg
            Rectangle {
                width: 72; height: 72; radius: 36
                color: Theme.accentSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Text { anchors.centerIn: parent; text: "360°"; color: Theme.accentPressed; font.pixelSize: 20; font.weight: Theme.weightHeavy }
            }
            Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: introTitle.text; wrapMode: Text.WordWrap }
            BodyText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: introText.text; wrapMode: Text.WordWrap }
            NodeButton { width: parent.width; base: intro; path: "BotonCerrar" }
        }
    }

    // Developer overlay, 100 px in from the edges.
    Rectangle {
        visible: dev.active
        anchors.fill: parent
        anchors.margins: 100
        color: "#CC1B2440"
        Column {
            anchors.fill: parent
            anchors.margins: Theme.sm
            spacing: Theme.xs
            Text {
                width: parent.width
                text: devReadings.text
                color: "#FFFFFF"
                font.family: "monospace"
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Repeater {
                model: [["CambiaIndicador", "Cambia indicador"], ["Giroscopio", "Giroscopio"], ["Centrar", "Centrar"],
                        ["QuitarParent", "Quitar Parent"], ["TargetCamera", "Target camera"], ["RotarPoco", "rotar Poco"],
                        ["Rotar", "Rotar"], ["ObjetivoLookAt", "objetivo LookAt"]]
                delegate: Rectangle {
                    required property var modelData
                    OmbNode { id: devButton; base: dev; path: modelData[0] }
                    width: parent.width; height: 30; radius: 6
                    color: Theme.nightRaised
                    Text { anchors.centerIn: parent; text: modelData[1]; color: "#FFFFFF"; font.pixelSize: 14 }
                    MouseArea { anchors.fill: parent; onClicked: devButton.click() }
                }
            }
        }
    }
}
