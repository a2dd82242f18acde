// The loading window over the whole screen while the menu starts: the game's mark on a night
// street map, the progress of the configuration, then the language choice (the languages the
// backend lists, with their flags) on a sheet from the bottom.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"
import "../languages"

Item {
    id: window

    OmbNode { id: root; path: "canvasPrincipal/panelCargarAventuras" }
    OmbNode { id: logo; base: root; path: "logo" }
    OmbNode { id: barPanel; base: root; path: "panelBarraCarga" }
    OmbNode { id: bar; base: barPanel; path: "imageCargando" }
    OmbNode { id: barText; base: barPanel; path: "textoCargando" }
    OmbNode { id: languages; base: root; path: "dListaIdiomas" }
    OmbNode { id: languagesTitle; base: languages; path: "Titulo" }
    OmbNode { id: accept; base: root; path: "botonAceptarIdioma" }
    OmbNode { id: waiting; base: root; path: "botonCargando" }
    OmbNode { id: bookOnline; base: root; path: "botonReservarPartida" }

    readonly property bool choosing: languages.active
    readonly property bool tall: height >= 820

    anchors.fill: parent
    visible: root.active

    TapHandler {}  // the menu under the window takes no presses

    NightMap {
        anchors.fill: parent
    }

    // The game's mark.
    Column {
        id: mark
        visible: logo.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: window.choosing ? Math.max(Theme.xl, window.height * 0.07) : window.height * 0.22
        spacing: Theme.lg
        Behavior on y { enabled: Theme.motion; NumberAnimation { duration: Theme.calm; easing.type: Easing.OutCubic } }

        Item {
            width: window.choosing ? 96 : 132
            height: width
            anchors.horizontalCenter: parent.horizontalCenter
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 3
                border.color: "#55FF7A1A"
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 12
                radius: width / 2
                color: Theme.accent
                border.width: 4
                border.color: "#FFB27A"
                Icon {
                    anchors.centerIn: parent
                    name: "compass"
                    size: parent.width * 0.62
                    stroke: 2
                    color: Theme.night
                }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "OMBRAVELA"
            color: Theme.inkOnNight
            font.family: Theme.displayFamily
            font.pixelSize: window.choosing ? 34 : 44
            font.weight: Font.Bold
            font.letterSpacing: 3
        }
        Rectangle {  // a dashed trail under the name
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 6
            color: "transparent"
            Row {
                anchors.centerIn: parent
                spacing: 6
                Repeater {
                    model: 7
                    delegate: Rectangle { width: 12; height: 6; radius: 3; color: Theme.accent }
                }
            }
        }
    }

    // Progress of the start-up.
    Column {
        id: progress
        visible: barPanel.active && !window.choosing
        anchors.horizontalCenter: parent.horizontalCenter
        y: window.height * 0.56
        width: Math.min(parent.width - 2 * Theme.xxl - Theme.lg, 320)
        spacing: Theme.md

        FillBar {
            objectName: "loadingBar"
            width: parent.width
            value: bar.fillAmount
            label: barText.text
            onNight: true
        }
        Spinner {
            visible: waiting.active
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
        }
    }

    LinkButton {
        objectName: "bookOnline"
        visible: bookOnline.active && !window.choosing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.xxl
        node: bookOnline
        onNight: true
        iconName: "star"
        pixelSize: Theme.bodySize
    }

    // The language sheet.
    Rectangle {
        id: sheet
        objectName: "languageSheet"
        visible: window.choosing
        width: parent.width
        height: sheetColumn.implicitHeight + Theme.xl + Theme.lg
        y: parent.height - height
        radius: Theme.radiusLg + 8
        color: Theme.surface
        Rectangle {  // square lower corners: the sheet sits on the screen's edge
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Column {
            id: sheetColumn
            x: Theme.pageMargin
            y: Theme.md
            width: parent.width - 2 * Theme.pageMargin
            spacing: Theme.md

            Rectangle {  // grab handle
                width: 44
                height: 5
                radius: 3
                color: Theme.line
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Row {
                spacing: Theme.md
                Rectangle {
                    width: 44
                    height: 44
                    radius: 22
                    color: Theme.accentSoft
                    anchors.verticalCenter: parent.verticalCenter
                    Icon { anchors.centerIn: parent; name: "globe"; size: 26; color: Theme.ink }
                }
                Heading {
                    width: sheetColumn.width - 44 - Theme.md
                    level: 2
                    text: languagesTitle.text
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            LanguageList {
                width: parent.width
                node: languages
                rowHeight: window.tall ? 64 : 58
            }
            Item { width: 1; height: Theme.xs }
            NodeButton {
                objectName: "acceptLanguage"
                width: parent.width
                node: accept
                iconName: "check"
            }
            Item {
                width: parent.width
                height: waiting.active ? 56 : 0
                visible: waiting.active
                Spinner { anchors.centerIn: parent; size: 40 }
            }
            LinkButton {
                anchors.horizontalCenter: parent.horizontalCenter
                node: bookOnline
                iconName: "star"
            }
        }
    }
}
