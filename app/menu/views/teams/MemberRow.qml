// One member row of the team screen: the captain's badge or a player's mark, the row text and,
// for the captain's eyes, the remove button.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: row

    required property OmbNode container
    required property int index

    OmbNode { id: fila; base: row.container; childIndex: row.index; optional: true }
    OmbNode { id: capitan; base: fila; path: "imgCaptain"; optional: true }
    OmbNode { id: texto; base: fila; path: "txtUser"; optional: true }
    OmbNode { id: etiqueta; base: fila; path: "txtLabelUser"; optional: true }
    OmbNode { id: quitar; base: fila; path: "botRejected"; optional: true }

    visible: fila.active
    height: visible ? 64 : 0
    radius: Theme.radiusMd
    color: capitan.active ? "#FFF6D6" : Theme.surface
    border.width: 1
    border.color: capitan.active ? Theme.warning : Theme.line

    Rectangle {
        id: mark
        x: Theme.md
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 21
        color: capitan.active ? Theme.warning : Theme.surfaceSunken
        border.width: capitan.active ? 2 : 0
        border.color: Theme.ink
        Icon {
            anchors.centerIn: parent
            name: capitan.active ? "star" : "user"
            size: 22
            stroke: 2.4
            color: Theme.ink
        }
    }
    Column {
        anchors.left: mark.right
        anchors.leftMargin: Theme.md
        anchors.right: remove.visible ? remove.left : parent.right
        anchors.rightMargin: Theme.md
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Text {
            width: parent.width
            text: texto.text
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySize + 1
            font.weight: Theme.weightHeavy
        }
        Caption {
            width: parent.width
            text: etiqueta.text
            visible: text !== ""
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
    }
    IconButton {
        id: remove
        objectName: "quitar"
        node: quitar
        anchors.right: parent.right
        anchors.rightMargin: Theme.sm
        anchors.verticalCenter: parent.verticalCenter
        kind: "plain"
        iconName: "close"
        background: Rectangle {
            radius: width / 2
            color: remove.down ? "#F4C7C3" : Theme.dangerSoft
            border.width: 2
            border.color: Theme.danger
        }
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: "close"; size: 22; stroke: 3; color: Theme.danger }
        }
    }
}
