// A team's colour and name as a pill. team: the colour name the game uses ("AZUL", "ROJO OSCURO"...).
import QtQuick
import Ombravela.Ui

Rectangle {
    id: chip

    property string team: "AZUL"
    property string label: team
    property color teamColor: Theme.teamColors[team] !== undefined ? Theme.teamColors[team] : Theme.amarillo
    property bool selected: false

    implicitWidth: row.implicitWidth + 2 * Theme.md
    implicitHeight: 40
    radius: height / 2
    color: teamColor
    border.width: selected ? 3 : 0
    border.color: Theme.ink

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.sm
        Rectangle {
            width: 12
            height: 12
            radius: 6
            color: Theme.onTeam(chip.team)
            opacity: 0.9
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.label
            color: Theme.onTeam(chip.team)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.captionSize + 1
            font.weight: Theme.weightHeavy
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
