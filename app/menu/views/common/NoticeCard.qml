// A notice over the screen: a picture in a bright disc, the title and text of the notice's card
// ("Tarjeta/Titulo", "Tarjeta/<textPath>"), what the notice adds (check boxes, a field ...), its
// button, and optionally a second choice and a close button in the corner.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: notice

    property OmbNode node: null          // the notice's backdrop object
    property string pictogram: "info"
    property color discColor: Theme.accentSoft
    property string textPath: "Texto"
    property OmbNode button: null
    property string buttonIcon: "check"
    property OmbNode secondButton: null
    property string secondIcon: ""
    property OmbNode closeButton: null
    property bool shown: node !== null && node.active
    default property alias extra: extraHolder.data

    OmbNode { id: cardNode; base: notice.node; path: "Tarjeta" }
    OmbNode { id: titleNode; base: cardNode; path: "Titulo" }
    OmbNode { id: textNode; base: cardNode; path: notice.textPath }

    anchors.fill: parent
    visible: shown

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        TapHandler {}  // nothing under the notice takes presses
    }

    Card {
        id: card
        width: Math.min(parent.width - 2 * Theme.lg, 420)
        height: column.implicitHeight + 2 * padding
        anchors.centerIn: parent
        anchors.verticalCenterOffset: Theme.xl
        padding: Theme.xl
        radius: Theme.radiusLg + 4
        borderColor: Theme.surface

        Column {
            id: column
            width: parent.width
            spacing: Theme.md
            topPadding: 44

            Heading {
                width: parent.width
                level: 2
                horizontalAlignment: Text.AlignHCenter
                text: titleNode.text
            }
            BodyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                soft: true
                text: textNode.text
                visible: text !== ""
            }
            Column {
                id: extraHolder
                width: parent.width
                spacing: Theme.sm
                visible: children.length > 0
            }
            Item { width: 1; height: Theme.xs }
            NodeButton {
                width: parent.width
                node: notice.button
                iconName: notice.buttonIcon
            }
            NodeButton {
                width: parent.width
                visible: notice.secondButton !== null && notice.secondButton.active
                node: notice.secondButton
                kind: "secondary"
                iconName: notice.secondIcon
            }
        }

        IconButton {
            visible: notice.closeButton !== null && notice.closeButton.active
            x: parent.width - width + Theme.sm
            y: -Theme.sm
            node: notice.closeButton
            iconName: "close"
            kind: "plain"
            Accessible.name: closeLabel.text
            OmbNode { id: closeLabel; base: notice.closeButton; path: "Texto" }
        }
    }

    // The picture, half out of the card's top edge.
    Rectangle {
        width: 96
        height: 96
        radius: 48
        anchors.horizontalCenter: card.horizontalCenter
        y: card.y - height / 2
        color: Theme.surface
        Rectangle {
            anchors.fill: parent
            anchors.margins: 7
            radius: width / 2
            color: notice.discColor
            Pictogram {
                anchors.centerIn: parent
                name: notice.pictogram
                size: 44
                stroke: 2
                color: Theme.ink
            }
        }
    }
}
