// A notice of a card over its lower part (enter the code in the menu, play the tutorial first, the
// start window has passed): its picture, an optional heading, its text and one or two buttons.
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
    property string heading: ""
    property bool warning: false  // drawn in the danger colours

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
                color: notice.warning ? Theme.dangerSoft : Theme.accentSoft
                Pictogram {
                    anchors.centerIn: parent
                    name: notice.pictogram
                    size: 28
                    color: notice.warning ? Theme.danger : Theme.ink
                }
            }
            Column {
                width: parent.width - 52 - Theme.md
                spacing: Theme.xs
                anchors.verticalCenter: parent.verticalCenter
                Heading {
                    width: parent.width
                    level: 3
                    text: notice.heading
                    visible: text !== ""
                    wrapMode: Text.WordWrap
                }
                BodyText {
                    width: parent.width
                    text: notice.message
                    font.weight: notice.heading === "" ? Theme.weightBold : Theme.weightRegular
                    soft: notice.heading !== ""
                }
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
