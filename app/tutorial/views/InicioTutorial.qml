// The tutorial's start screen: a night card with the tutorial's text, the start button (only
// lit at the meeting point) and the map button; the picture map with the meeting point's flag
// and the "go to" card; the notice when the tutorial is already under way.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/map"

Rectangle {
    id: screen

    OmbNode { id: canvas; path: "CanvasTutorial" }
    OmbNode { id: mapLayer; base: canvas; path: "Mapa" }
    OmbNode { id: plan; base: mapLayer; path: "PlanoImagen" }
    OmbNode { id: goCard; base: mapLayer; path: "PanelMapa" }
    OmbNode { id: goText; base: goCard; path: "Direccion" }
    OmbNode { id: closeMap; base: mapLayer; path: "BotonCerrarMapa" }
    OmbNode { id: main; base: canvas; path: "PanelPrincipal" }
    OmbNode { id: title; base: main; path: "Titulo" }
    OmbNode { id: info; base: main; path: "Info" }
    OmbNode { id: mapButton; base: main; path: "BotonMapa" }
    OmbNode { id: notice; base: canvas; path: "PanelAvisoTutoEmpezado" }
    OmbNode { id: noticeTitle; base: notice; path: "Titulo" }
    OmbNode { id: noticeText; base: notice; path: "Texto" }

    anchors.fill: parent
    color: Theme.page
    visible: canvas.active

    ScreenBackground { visible: main.active; headerHeight: 240 }

    // ---- the start card ----
    Column {
        visible: main.active
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.pageMargin }
        anchors.topMargin: 72
        spacing: Theme.xl

        Text {
            text: title.text
            color: Theme.inkOnNight
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displaySize + 6
            font.weight: Theme.weightHeavy
            font.letterSpacing: 2
        }
        Card {
            width: parent.width
            Column {
                width: parent.width
                spacing: Theme.lg
                Row {
                    spacing: Theme.md
                    Rectangle {
                        width: 44; height: 44; radius: 22
                        color: Theme.accent
                        Text {
                            anchors.centerIn: parent
                            text: "8"
                            font.family: Theme.displayFamily
                            font.pixelSize: 24
                            font.weight: Theme.weightHeavy
                            color: Theme.ink
                        }
                    }
                    Heading {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Zedi 8"
                    }
                }
                BodyText { width: parent.width; text: info.text }
            }
        }
        NodeButton { width: parent.width; base: main; path: "BotonEmpezar" }
        NodeButton { width: parent.width; base: main; path: "BotonVolver" }
    }

    // The map button in the bottom corner.
    Rectangle {
        visible: main.active
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.xl }
        width: 76; height: 76; radius: 38
        color: Theme.accent
        Icon { anchors.centerIn: parent; name: "map"; size: 34 }
        TapHandler { onTapped: mapButton.click() }
    }

    // ---- the picture map ----
    Item {
        anchors.fill: parent
        visible: mapLayer.active
        PictureMap { anchors.fill: parent; node: plan }
        Rectangle {
            visible: goCard.active
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.pageMargin }
            anchors.topMargin: Theme.xxl
            height: 64
            radius: height / 2
            color: Theme.night
            border.width: 3
            border.color: Theme.accent
            Row {
                anchors.centerIn: parent
                spacing: Theme.md
                Icon { name: "pin"; size: 26; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: goText.text
                    color: Theme.inkOnNight
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.headlineSize
                    font.weight: Theme.weightBold
                }
            }
        }
        IconButton {
            anchors { left: parent.left; bottom: parent.bottom; margins: Theme.xl }
            node: closeMap
            iconName: "back"
        }
    }

    // ---- already started ----
    Rectangle {
        anchors.fill: parent
        visible: notice.active
        color: Theme.scrim
        Card {
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.pageMargin
            Column {
                width: parent.width
                spacing: Theme.lg
                Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: noticeTitle.text }
                BodyText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: noticeText.text }
                NodeButton { width: parent.width; base: notice; path: "BotonContinuar" }
                NodeButton { width: parent.width; base: notice; path: "BotonReiniciar" }
            }
        }
    }
}
