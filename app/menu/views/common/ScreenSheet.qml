// A tab's screen in the content area between the header and the tab bar: its title on the dark
// band, then its cards; it scrolls when taller than the screen.
import QtQuick
import Ombravela.Ui

Flickable {
    id: screen

    property string title: ""
    property string subtitle: ""
    property string avatarIcon: ""
    default property alias content: column.data

    contentWidth: width
    contentHeight: column.y + column.height + Theme.xxl + Theme.lg
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick

    Column {
        id: column
        x: Theme.pageMargin
        y: Theme.sm
        width: screen.width - 2 * Theme.pageMargin
        spacing: Theme.lg

        Row {
            width: parent.width
            spacing: Theme.md
            Rectangle {
                id: avatar
                visible: screen.avatarIcon !== ""
                width: visible ? 56 : 0
                height: 56
                radius: 28
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.accent
                border.width: 3
                border.color: Theme.nightRaised
                Icon { anchors.centerIn: parent; name: screen.avatarIcon; size: 30; stroke: 2.6 }
            }
            Column {
                width: parent.width - (avatar.visible ? avatar.width + parent.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                Heading {
                    width: parent.width
                    level: 1
                    onNight: true
                    text: screen.title
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                Caption {
                    width: parent.width
                    onNight: true
                    text: screen.subtitle
                    visible: text !== ""
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    font.pixelSize: Theme.bodySize - 1
                }
            }
        }
    }
}
