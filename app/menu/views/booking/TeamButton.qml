// One team of the booking's team choice, painted in the team's colours (its panel and its
// "ColorPulsado" panel). Teams that cannot be chosen (full, or of another booking) are dimmed
// and locked.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.AbstractButton {
    id: button

    required property OmbNode container
    required property int index

    OmbNode { id: equipo; base: button.container; childIndex: button.index }
    OmbNode { id: pulsado; base: equipo; path: "ColorPulsado" }
    OmbNode { id: nombre; base: equipo; path: "NombreEquipo" }
    OmbNode { id: jugadores; base: equipo; path: "Jugadores" }
    OmbNode { id: cuantos; base: equipo; path: "cuantos" }
    OmbNode { id: separador; base: equipo; path: "Separador" }
    OmbNode { id: total; base: equipo; path: "cuantosTotal" }

    readonly property color teamColor: equipo.color.a > 0 ? equipo.color : Theme.disabled
    readonly property color teamDark: pulsado.color.a > 0 ? pulsado.color : Qt.darker(teamColor, 1.3)
    // A team that cannot be chosen shows its colours washed out on the page.
    readonly property color face: enabled ? teamColor : Qt.tint(teamColor, Qt.rgba(Theme.page.r, Theme.page.g, Theme.page.b, 0.6))
    readonly property color lipColor: enabled ? teamDark : Qt.tint(teamDark, Qt.rgba(Theme.page.r, Theme.page.g, Theme.page.b, 0.6))
    // Text that reads on the team's colour: dark on light colours (yellow), white on the others.
    readonly property color ink: !enabled ? Qt.darker(teamDark, 1.25) : (0.299 * teamColor.r + 0.587 * teamColor.g + 0.114 * teamColor.b) > 0.62 ? Theme.ink : "#FFFFFF"
    readonly property int lip: 5

    objectName: "team:" + equipo.name
    visible: equipo.active
    enabled: equipo.interactable
    onClicked: equipo.click()
    height: visible ? 92 : 0
    focusPolicy: Qt.StrongFocus

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: button.lip
        radius: Theme.radiusLg
        color: button.lipColor
    }
    Rectangle {
        id: faceRect
        width: parent.width
        height: parent.height - button.lip
        y: button.down ? button.lip - 1 : 0
        radius: Theme.radiusLg
        color: button.down ? button.lipColor : button.face
        border.width: button.visualFocus ? 3 : 0
        border.color: Theme.focus

        Rectangle {  // the team's emblem
            id: emblem
            x: Theme.lg
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 52
            radius: 26
            color: Qt.rgba(1, 1, 1, 0.24)
            border.width: 2
            border.color: Qt.rgba(button.ink.r, button.ink.g, button.ink.b, 0.55)
            Icon { anchors.centerIn: parent; name: "team"; size: 28; stroke: 2.4; color: button.ink }
        }
        Column {
            anchors.left: emblem.right
            anchors.leftMargin: Theme.md
            anchors.right: end.left
            anchors.rightMargin: Theme.sm
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: nombre.text
                elide: Text.ElideRight
                color: button.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headlineSize + 1
                font.weight: Theme.weightHeavy
            }
            Row {
                spacing: Theme.xs + 2
                Text {
                    text: jugadores.text
                    color: button.ink
                    opacity: 0.9
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.captionSize + 1
                    font.weight: Theme.weightBold
                    anchors.verticalCenter: parent.verticalCenter
                }
                Rectangle {
                    width: count.implicitWidth + 16
                    height: 26
                    radius: 13
                    color: Qt.rgba(0, 0, 0, 0.18)
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: count
                        anchors.centerIn: parent
                        text: cuantos.text + " " + separador.text + " " + total.text
                        color: button.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.captionSize + 1
                        font.weight: Theme.weightHeavy
                    }
                }
            }
        }
        Rectangle {
            id: end
            anchors.right: parent.right
            anchors.rightMargin: Theme.lg
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: button.enabled ? Theme.surface : Qt.rgba(0, 0, 0, 0.18)
            Icon {
                anchors.centerIn: parent
                name: button.enabled ? "chevronRight" : "lock"
                size: 22
                stroke: 2.8
                color: button.enabled ? Theme.ink : button.ink
            }
        }
    }
}
