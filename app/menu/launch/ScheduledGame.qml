// The scheduled-game window: the start time of a game still too far off, and its teams; the
// previous-game panel offers the adventure again.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: scheduled

    OmbNode { id: root; path: "canvasPrincipal/panelPartidaProgramada" }
    OmbNode { id: title; base: root; path: "Titulo" }
    OmbNode { id: date; base: root; path: "txtSPCPFechaPartida" }
    OmbNode { id: hint; base: root; path: "Texto" }
    OmbNode { id: team1; base: root; path: "Equipo1" }
    OmbNode { id: team2; base: root; path: "Equipo2" }
    OmbNode { id: team3; base: root; path: "Equipo3" }
    OmbNode { id: team4; base: root; path: "Equipo4" }
    OmbNode { id: leave; base: root; path: "BotonSalir" }
    OmbNode { id: loading; path: "canvasPrincipal/panelCargandoPartida" }
    OmbNode { id: previousButton; base: root; path: "botonPartidaAnterior" }
    OmbNode { id: previous; base: root; path: "panelPartidaAnterior" }
    OmbNode { id: previousText; base: previous; path: "Texto" }
    OmbNode { id: previousBook; base: previous; path: "botonReservarDesdeAnterior" }
    OmbNode { id: previousClose; base: previous; path: "botonCerrar" }

    anchors.fill: parent

    Item {
        anchors.fill: parent
        visible: root.active

        ScreenBackground {
            anchors.fill: parent
            headerHeight: 236
            TapHandler {}
        }
        Column {
            x: Theme.pageMargin
            y: Theme.xl + Theme.md
            width: parent.width - 2 * Theme.pageMargin
            spacing: Theme.sm
            Heading { width: parent.width; level: 2; onNight: true; text: title.text }
            Row {
                spacing: Theme.sm
                Icon { name: "clock"; size: 30; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: date.text
                    color: Theme.inkOnNight
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.displaySize
                    font.weight: Theme.weightHeavy
                }
            }
            Caption { width: parent.width; onNight: true; wrapMode: Text.WordWrap; text: hint.text }
        }
        Column {
            id: teams
            x: Theme.pageMargin
            y: 236 + Theme.lg
            width: parent.width - 2 * Theme.pageMargin
            spacing: Theme.md
            Repeater {
                model: [team1, team2, team3, team4]
                Rectangle {
                    required property var modelData
                    readonly property OmbNode label: OmbNode { base: modelData; path: "Texto" }
                    visible: modelData.interactable
                    width: teams.width
                    height: 56
                    radius: Theme.radiusMd
                    color: Theme.surface
                    border.color: Theme.line
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: Theme.md
                        spacing: Theme.md
                        Icon { name: "team"; size: 24; anchors.verticalCenter: parent.verticalCenter }
                        Heading { level: 3; text: label.text; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
        }
        Column {
            x: Theme.pageMargin
            width: parent.width - 2 * Theme.pageMargin
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.xl
            spacing: Theme.md
            LaunchButton { width: parent.width; node: previousButton; kind: "dark" }
            LaunchButton { width: parent.width; node: leave }
        }

        Modal {
            anchors.fill: parent
            open: previous.active
            contentWidth: Math.min(width - 2 * Theme.pageMargin, 400)
            Card {
                width: parent.width
                padding: Theme.xl
                radius: Theme.radiusLg
                Column {
                    width: parent.width
                    spacing: Theme.lg
                    Rectangle {
                        width: 64
                        height: 64
                        radius: 32
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: Theme.accentSoft
                        Icon { anchors.centerIn: parent; name: "trophy"; size: 32; stroke: 2.4; color: Theme.ink }
                    }
                    BodyText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        font.weight: Theme.weightBold
                        text: previousText.text
                    }
                    LaunchButton { width: parent.width; node: previousBook }
                    LaunchButton { width: parent.width; node: previousClose }
                }
            }
        }
    }


    // A running game's state is being read back.
    LoadingOverlay { anchors.fill: parent; visible: loading.active }
}
