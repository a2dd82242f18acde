// A notice of a card over its lower part (enter the code in the menu, play the tutorial first):
// its picture, its text and one or two buttons.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

Rectangle {
    id: notice

    property OmbNode node: null
    property string message: ""
    property OmbNode first: null
    property OmbNode second: null
    property string pictogram: "info"

    visible: node !== null && node.active
    color: Theme.surface

    TapHandler {}  // the card under it takes no presses meanwhile

    Column {
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: Theme.md

        Row {
            width: parent.width
            spacing: Theme.md
            Rectangle {
                width: 52
                height: 52
                radius: 26
                color: Theme.accentSoft
                Pictogram { anchors.centerIn: parent; name: notice.pictogram; size: 28; color: Theme.ink }
            }
            BodyText {
                width: parent.width - 52 - Theme.md
                text: notice.message
                anchors.verticalCenter: parent.verticalCenter
                font.weight: Theme.weightBold
            }
        }
        NodeButton { width: parent.width; node: notice.first; visible: notice.first !== null && notice.first.active }
        NodeButton {
            width: parent.width
            node: notice.second
            kind: "secondary"
            compact: true
            visible: notice.second !== null && notice.second.active
        }
    }
}
