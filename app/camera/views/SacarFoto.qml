// The souvenir photo: the live camera full screen under the adventure's frame, the round shutter
// with back and camera-switch buttons, the shot to keep or retake, and the saved-photo card.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: screen
    anchors.fill: parent

    OmbNode { id: canvas; path: "CanvasFoto" }
    OmbNode { id: feed; base: canvas; path: "Background" }
    OmbNode { id: preview; base: canvas; path: "FotoSacada" }
    OmbNode { id: flash; base: canvas; path: "Flash" }
    OmbNode { id: shutter; base: canvas; path: "BotonSacarFoto" }
    OmbNode { id: back; base: canvas; path: "BotonIrMenu" }
    OmbNode { id: flip; base: canvas; path: "BotonCambiarCamara" }
    OmbNode { id: saved; base: canvas; path: "Mensaje" }
    OmbNode { id: savedText; base: saved; path: "Texto" }

    Rectangle { anchors.fill: parent; color: "#0B0F1A" }
    Image {
        anchors.fill: parent
        source: preview.active ? preview.sprite : feed.sprite
        fillMode: Image.PreserveAspectCrop
        rotation: preview.active ? 0 : feed.rotation
        cache: false
    }

    // The frame: a warm border with the adventure's name, drawn into the shot.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 14
        color: "transparent"
        radius: 26
        border.width: 10
        border.color: "#F6F2EA"
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 30
        width: 230
        height: 46
        radius: 23
        color: Theme.night
        Text {
            anchors.centerIn: parent
            text: "OMBRAVELA"
            color: Theme.accent
            font.family: Theme.displayFamily
            font.pixelSize: 24
            font.weight: Theme.weightHeavy
            font.letterSpacing: 3
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 250
        text: "★  " + Qt.formatDate(new Date(), "dd.MM.yyyy") + "  ★"
        color: "#F6F2EA"
        font.family: Theme.displayFamily
        font.pixelSize: Theme.headlineSize
        font.weight: Theme.weightBold
        style: Text.Outline
        styleColor: "#80000000"
    }


    // Controls (turning with the phone).
    Rectangle {
        visible: shutter.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 136
        width: 88; height: 88; radius: 44
        color: "transparent"
        border.color: "#FFFFFF"
        border.width: 6
        opacity: shutter.interactable ? 1 : 0.45
        rotation: shutter.rotation
        Rectangle { anchors.centerIn: parent; width: 66; height: 66; radius: 33; color: Theme.accent }
        MouseArea { anchors.fill: parent; enabled: shutter.interactable; onClicked: shutter.click() }
    }
    Repeater {
        model: [{ node: back, icon: "back", left: true }, { node: flip, icon: "camera", left: false }]
        delegate: Rectangle {
            required property var modelData
            visible: modelData.node.active
            x: modelData.left ? 34 : screen.width - 34 - width
            y: screen.height - 118
            width: 56; height: 56; radius: 28
            color: "#80000000"
            border.color: "#FFFFFF"
            border.width: 2
            rotation: modelData.node.rotation
            Icon { anchors.centerIn: parent; name: modelData.icon; color: "#FFFFFF" }
            MouseArea { anchors.fill: parent; onClicked: modelData.node.click() }
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 220
        spacing: Theme.lg
        NodeButton { width: (screen.width - 3 * Theme.pageMargin) / 2; base: canvas; path: "BotonRepetir" }
        NodeButton { width: (screen.width - 3 * Theme.pageMargin) / 2; base: canvas; path: "BotonGuardar" }
    }

    Card {
        visible: saved.active
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.verticalCenter: parent.verticalCenter
        height: savedColumn.height + 2 * Theme.xl
        Column {
            id: savedColumn
            x: Theme.xl; y: Theme.xl
            width: parent.width - 2 * Theme.xl
            spacing: Theme.lg
            Rectangle {
                width: 64; height: 64; radius: 32
                color: Theme.successSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Icon { anchors.centerIn: parent; name: "check"; color: Theme.success }
            }
            Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: savedText.text; wrapMode: Text.WordWrap }
            NodeButton { width: parent.width; base: saved; path: "BotonCompartir" }
            NodeButton { width: parent.width; base: saved; path: "BotonCerrar" }
        }
    }
}
