// A text-only button (a link, a "read" action) bound to a button node: its label is the node's
// "Texto" child. Bold ink with an accent underline on light surfaces, accent on dark ones. At
// least a full touch target high.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.AbstractButton {
    id: link

    property OmbNode node: null
    property bool onNight: false
    property string iconName: ""
    property int pixelSize: Theme.captionSize + 1
    readonly property OmbNode label: OmbNode { base: link.node; path: "Texto" }
    readonly property color tint: !enabled ? (onNight ? Theme.inkOnNightSoft : Theme.inkDisabled)
                                : onNight ? Theme.inkOnNight : Theme.ink

    text: label.text
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onClicked: if (node) node.click()
    focusPolicy: Qt.StrongFocus

    implicitHeight: Theme.touch
    implicitWidth: row.implicitWidth + 2 * Theme.md

    background: Rectangle {
        radius: Theme.radiusSm
        color: link.down ? (link.onNight ? Theme.nightRaised : Theme.accentSoft) : "transparent"
        border.width: link.visualFocus ? 3 : 0
        border.color: Theme.focus
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.xs + 2
            Icon {
                visible: link.iconName !== ""
                name: link.iconName
                size: 18
                stroke: 2.6
                color: link.onNight ? Theme.accent : link.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: caption
                text: link.text
                color: link.tint
                font.family: Theme.fontFamily
                font.pixelSize: link.pixelSize
                font.weight: Theme.weightHeavy
                font.letterSpacing: 0.6
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {  // underline in the action colour
                    width: parent.width
                    height: 3
                    radius: 1.5
                    y: parent.height + 1
                    color: Theme.accent
                }
            }
        }
    }
}
