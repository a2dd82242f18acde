// The ready check over the menu: the play's teams, each with how many of its players are ready,
// the start button, the close button, and the two notices a manual start may raise.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: check

    OmbNode { id: root; path: "canvasPrincipal/panelEquiposListos" }
    OmbNode { id: title; base: root; path: "Titulo" }
    OmbNode { id: subtitle; base: root; path: "Subtitulo" }
    OmbNode { id: team1; base: root; path: "Equipo1" }
    OmbNode { id: team2; base: root; path: "Equipo2" }
    OmbNode { id: team3; base: root; path: "Equipo3" }
    OmbNode { id: team4; base: root; path: "Equipo4" }
    OmbNode { id: start; base: root; path: "BotonEmpezar" }
    OmbNode { id: close; base: root; path: "BotonCerrar" }

    anchors.fill: parent
    visible: root.active

    ScreenBackground {
        anchors.fill: parent
        headerHeight: 176
        TapHandler {}  // the menu under the check takes no presses
    }

    Column {
        id: header
        x: Theme.pageMargin
        y: Theme.xl + Theme.md
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.xs
        Heading {
            width: parent.width
            level: 1
            onNight: true
            text: title.text
        }
        Caption {
            width: parent.width
            onNight: true
            text: subtitle.text
            wrapMode: Text.WordWrap
        }
    }

    Column {
        id: teams
        x: Theme.pageMargin
        y: 176 + Theme.lg
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.md
        Repeater {
            model: [team1, team2, team3, team4]
            TeamSlot {
                required property var modelData
                width: teams.width
                node: modelData
            }
        }
    }

    Column {
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.xl
        spacing: Theme.md
        LaunchButton { width: parent.width; node: start; iconName: "play" }
        LaunchButton { width: parent.width; node: close }
    }

    LaunchNotice { path: "canvasPrincipal/panelEquiposListos/mensajeIgnorarEquipos"; iconName: "team" }
    LaunchNotice { path: "canvasPrincipal/panelEquiposListos/mensajeJugarSolos"; iconName: "user" }
}
