// The city the adventures are of, as a pill on the dark header; pressing it opens the city list.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.AbstractButton {
    id: pill

    property OmbNode node: null
    property string label: ""

    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onClicked: if (node) node.click()
    focusPolicy: Qt.StrongFocus

    implicitHeight: 52
    // Worked out from the name's own width, never from the row (whose width follows the pill's).
    implicitWidth: Theme.sm + 38 + Theme.md + name.implicitWidth + Theme.md + 22 + Theme.lg

    background: Rectangle {
        radius: height / 2
        color: pill.down ? "#3A4677" : Theme.nightRaised
        border.width: pill.visualFocus ? 3 : 1
        border.color: pill.visualFocus ? Theme.focus : "#3E4A78"
    }
    contentItem: Item {
        Row {
            id: row
            x: Theme.sm
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.md
            Rectangle {
                width: 38
                height: 38
                radius: 19
                color: pill.enabled ? Theme.accent : Theme.disabled
                anchors.verticalCenter: parent.verticalCenter
                Icon { anchors.centerIn: parent; name: "pin"; size: 22; stroke: 2.4; color: Theme.ink }
            }
            Text {
                id: name
                width: Math.min(implicitWidth, pill.width - 38 - 22 - 2 * Theme.md - Theme.sm - Theme.lg)
                text: pill.label
                color: Theme.inkOnNight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySize + 1
                font.weight: Theme.weightHeavy
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Theme.captionSize + 1
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                visible: pill.enabled
                name: "chevronDown"
                size: 22
                stroke: 2.6
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
