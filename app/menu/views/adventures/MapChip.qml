// The map link of a card as a white pill on its picture.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.AbstractButton {
    id: chip

    property OmbNode node: null
    readonly property OmbNode label: OmbNode { base: chip.node; path: "Texto" }

    text: label.text
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onClicked: if (node) node.click()
    focusPolicy: Qt.StrongFocus

    implicitHeight: 40
    implicitWidth: row.implicitWidth + 2 * Theme.md

    background: Rectangle {
        radius: height / 2
        color: chip.down ? Theme.surfaceSunken : Theme.surface
        border.width: chip.visualFocus ? 3 : 0
        border.color: Theme.focus
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.xs + 2
            Icon { name: "map"; size: 18; stroke: 2.4; color: Theme.ink; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: chip.text
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.captionSize
                font.weight: Theme.weightHeavy
                font.letterSpacing: 0.4
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
