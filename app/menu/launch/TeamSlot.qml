// One team of the ready check: a band in the team's colour with its name, how many of its
// players are ready, and the ready mark.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: slot

    property OmbNode node: null

    OmbNode { id: name; base: slot.node; path: "NombreEquipo" }
    OmbNode { id: ready; base: slot.node; path: "cuantos" }
    OmbNode { id: total; base: slot.node; path: "cuantosTotal" }
    OmbNode { id: mark; base: slot.node; path: "CheckEquipoListo" }
    OmbNode { id: readyWord; base: slot.node; path: "textoListos" }

    readonly property color teamColor: node ? node.color : Theme.line
    readonly property bool light: teamColor.hslLightness > 0.62

    visible: node !== null && node.active
    implicitHeight: 76

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusMd
        color: Theme.surface
        border.color: Theme.line
        border.width: Theme.border

        Rectangle {  // the team's colour on the leading edge, with its initial
            id: band
            width: 64
            height: parent.height
            radius: Theme.radiusMd
            color: slot.teamColor
            Rectangle { x: parent.width - parent.radius; width: parent.radius; height: parent.height; color: parent.color }
            Text {
                anchors.centerIn: parent
                text: name.text.length > 0 ? name.text.charAt(0).toUpperCase() : ""
                color: slot.light ? Theme.ink : Theme.inkOnNight
                font.family: Theme.displayFamily
                font.pixelSize: Theme.headlineSize + 6
                font.weight: Theme.weightHeavy
            }
        }

        Column {
            anchors.left: band.right
            anchors.leftMargin: Theme.md
            anchors.right: badge.left
            anchors.rightMargin: Theme.sm
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Heading {
                width: parent.width
                level: 3
                text: name.text
                elide: Text.ElideRight
            }
            Caption {
                width: parent.width
                text: ready.text + " / " + total.text + " " + readyWord.text
            }
        }

        Rectangle {  // ready mark, or an empty ring while the team waits
            id: badge
            width: 40
            height: 40
            radius: 20
            anchors.right: parent.right
            anchors.rightMargin: Theme.md
            anchors.verticalCenter: parent.verticalCenter
            color: mark.active ? Theme.success : "transparent"
            border.width: mark.active ? 0 : 2
            border.color: Theme.lineStrong
            Icon {
                anchors.centerIn: parent
                visible: mark.active
                name: "check"
                size: 24
                stroke: 3
                color: Theme.inkOnNight
            }
        }
    }
}
