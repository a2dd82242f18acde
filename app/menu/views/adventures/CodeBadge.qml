// The booking code a card holds, as a pill ("Código de reserva: DEMO1"); hidden while empty.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

Rectangle {
    id: badge

    property OmbNode node: null

    visible: node !== null && node.active && node.text !== ""
    implicitHeight: 44
    height: implicitHeight
    radius: height / 2
    color: Theme.successSoft
    border.width: 1
    border.color: "#A9D9B6"

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, badge.width - 2 * Theme.md)
        spacing: Theme.xs + 2
        Pictogram { id: mark; name: "ticket"; size: 20; stroke: 2.4; color: Theme.success; anchors.verticalCenter: parent.verticalCenter }
        Text {
            width: Math.min(implicitWidth, badge.width - 2 * Theme.md - mark.width - Theme.xs - 2)
            text: badge.node ? badge.node.text : ""
            color: Theme.success
            font.family: Theme.fontFamily
            font.pixelSize: Theme.captionSize
            font.weight: Theme.weightHeavy
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
