// The face shared by a card's ranking and library panels: the card's white face with a dark band
// holding the title and its icon, the list below, and the nothing-here text or the spinner.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: frame

    required property OmbNode panel
    property string iconName: "trophy"
    property real listTop: 0
    default property alias content: body.data

    OmbNode { id: title; base: frame.panel; path: "Titulo" }
    OmbNode { id: empty; base: frame.panel; path: "txtVacio" }
    OmbNode { id: spinner; base: frame.panel; path: "spinnerLoading" }

    anchors.fill: parent
    visible: panel.active

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusLg + 4
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
        clip: true

        Rectangle {
            id: band
            width: parent.width
            height: 76
            radius: parent.radius
            color: Theme.night
            Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
            Rectangle {
                id: disc
                x: Theme.lg
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                color: Theme.accent
                Icon { anchors.centerIn: parent; name: frame.iconName; size: 24; color: Theme.ink }
            }
            Text {
                anchors.left: disc.right
                anchors.leftMargin: Theme.md
                anchors.right: parent.right
                anchors.rightMargin: Theme.lg
                anchors.verticalCenter: parent.verticalCenter
                text: title.text
                color: Theme.inkOnNight
                elide: Text.ElideRight
                font.family: Theme.displayFamily
                font.pixelSize: Theme.headlineSize
                font.weight: Theme.weightHeavy
            }
        }

        Item {
            id: body
            anchors.top: band.bottom
            anchors.topMargin: Theme.md
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.md
        }

        Column {
            anchors.centerIn: body
            width: body.width - 2 * Theme.lg
            spacing: Theme.md
            visible: empty.active
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                radius: 36
                color: Theme.surfaceSunken
                Icon { anchors.centerIn: parent; name: frame.iconName; size: 34; color: Theme.inkMuted }
            }
            Text {
                width: parent.width
                text: empty.text
                color: Theme.inkSoft
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySize
                font.weight: Theme.weightBold
            }
        }
        Spinner { anchors.centerIn: body; size: 56; visible: spinner.active }
    }
}
