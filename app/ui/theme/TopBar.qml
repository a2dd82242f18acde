// A screen's header on the dark band: optional back button, title and subtitle, optional
// trailing action.
import QtQuick
import Ombravela.Ui

Item {
    id: bar

    property string title: ""
    property string subtitle: ""
    property bool showBack: false
    property string actionIcon: ""
    signal backClicked()
    signal actionClicked()

    implicitHeight: Math.max(Theme.touch, texts.implicitHeight) + Theme.md * 2

    IconButton {
        id: back
        visible: bar.showBack
        kind: "onNight"
        iconName: "back"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.backClicked()
    }
    Column {
        id: texts
        anchors.left: bar.showBack ? back.right : parent.left
        anchors.leftMargin: bar.showBack ? Theme.md : 0
        anchors.right: action.visible ? action.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Heading {
            width: parent.width
            level: 1
            onNight: true
            text: bar.title
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        Caption {
            width: parent.width
            onNight: true
            text: bar.subtitle
            visible: text !== ""
            font.pixelSize: Theme.bodySize - 1
        }
    }
    IconButton {
        id: action
        visible: bar.actionIcon !== ""
        kind: "onNight"
        iconName: bar.actionIcon !== "" ? bar.actionIcon : "info"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.actionClicked()
    }
}
