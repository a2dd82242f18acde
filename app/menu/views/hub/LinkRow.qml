// A link of the support sheet: icon, label and an arrow, as one large row.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui
import "../common"

T.AbstractButton {
    id: row

    property OmbNode base: null
    property string path: ""
    property string iconName: "globe"

    OmbNode { id: own; base: row.base; path: row.path }
    OmbNode { id: label; base: own; path: "Texto" }

    objectName: "link:" + path
    visible: own.active
    enabled: own.interactable
    onClicked: own.click()
    implicitHeight: 58
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: Theme.radiusMd
        color: row.down ? Theme.surfaceSunken : Theme.surface
        border.width: row.visualFocus ? 3 : 1
        border.color: row.visualFocus ? Theme.focus : Theme.line
    }
    contentItem: Item {
        Rectangle {
            id: badge
            x: Theme.sm + 2
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: Theme.accentSoft
            MenuIcon { anchors.centerIn: parent; name: row.iconName; size: 22; stroke: 2.2 }
        }
        Text {
            anchors.left: badge.right
            anchors.leftMargin: Theme.md
            anchors.right: arrow.left
            anchors.rightMargin: Theme.sm
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            elide: Text.ElideRight
            color: Theme.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySize
            font.weight: Theme.weightBold
        }
        Icon {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: Theme.md
            anchors.verticalCenter: parent.verticalCenter
            name: "chevronRight"
            size: 20
            stroke: 2.6
            color: Theme.inkSoft
        }
    }
}
