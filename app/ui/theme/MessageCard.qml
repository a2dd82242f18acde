// The look of message and explanation popups: an optional picture on top, a title, a body, a
// close button in the corner and an optional action button.
import QtQuick
import Ombravela.Ui

Card {
    id: card

    property string title: ""
    property string body: ""
    property url picture: ""
    property bool closable: true
    property string actionText: ""
    property string tone: "plain"    // "plain", "success", "danger": the colour of the top band
    signal closeClicked()
    signal actionClicked()

    width: parent ? parent.width : 320
    padding: 0
    radius: Theme.radiusLg

    Column {
        width: card.width
        spacing: 0

        Rectangle {  // tone band
            x: card.radius
            width: parent.width - 2 * card.radius
            height: 8
            radius: 4
            visible: card.tone !== "plain"
            color: card.tone === "success" ? Theme.success : Theme.danger
        }
        Item {
            width: parent.width
            height: card.picture.toString() !== "" ? 170 : 0
            visible: height > 0
            clip: true
            RoundedImage {
                anchors.fill: parent
                anchors.margins: Theme.md
                anchors.bottomMargin: 0
                radius: Theme.radiusMd
                source: card.picture
            }
        }
        Column {
            width: parent.width
            padding: Theme.xl
            topPadding: card.picture.toString() !== "" ? Theme.sm : Theme.xl
            spacing: Theme.sm
            Heading {
                width: parent.width - 2 * parent.padding - (card.closable && card.picture.toString() === "" ? 40 : 0)
                level: 3
                text: card.title
                visible: text !== ""
            }
            BodyText {
                width: parent.width - 2 * parent.padding
                text: card.body
                soft: true
                visible: text !== ""
            }
            Item { width: 1; height: card.actionText !== "" ? Theme.sm : 0 }
            PrimaryButton {
                objectName: "action"
                width: parent.width - 2 * parent.padding
                visible: card.actionText !== ""
                text: card.actionText
                onClicked: card.actionClicked()
            }
        }
    }
    IconButton {
        objectName: "close"
        visible: card.closable
        iconName: "close"
        kind: card.picture.toString() !== "" ? "filled" : "plain"
        x: card.width - width - Theme.md
        y: Theme.md
        onClicked: card.closeClicked()
    }
}
