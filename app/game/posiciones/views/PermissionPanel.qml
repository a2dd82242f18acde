// A permission panel over a dimmed screen: the notice with its button, or the explanation of
// what is missing (a refusal, the switch off, the wait for the location service) with its own.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: panel

    required property OmbNode node
    property string icon: "pin"
    OmbNode { id: notice; base: panel.node; path: "Aviso" }
    OmbNode { id: noticeTitle; base: notice; path: "Titulo" }
    OmbNode { id: noticeText; base: notice; path: "Texto" }
    OmbNode { id: explanation; base: panel.node; path: "Explicacion" }
    OmbNode { id: explanationText; base: explanation; path: "Texto" }

    anchors.fill: parent
    visible: node.active
    color: Theme.scrim

    MouseArea { anchors.fill: parent }  // the game waits behind it

    Card {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.pageMargin
        Column {
            width: parent.width
            spacing: Theme.lg
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                radius: 36
                color: Theme.accentSoft
                Icon { anchors.centerIn: parent; name: panel.icon; size: 36; color: Theme.accentPressed }
            }
            Heading {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: noticeTitle.text
            }
            BodyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: explanation.active ? explanationText.text : noticeText.text
            }
            NodeButton {
                width: parent.width
                base: explanation.active ? explanation : notice
                path: "BotonAceptar"
            }
        }
    }
}
