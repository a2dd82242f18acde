// A red news dot on a tab or an icon; with a count when there is one.
import QtQuick
import Ombravela.Ui

Rectangle {
    property int count: 0

    width: count > 0 ? Math.max(22, label.implicitWidth + 12) : 16
    height: count > 0 ? 22 : 16
    radius: height / 2
    color: Theme.badge
    border.width: 2
    border.color: Theme.surface

    Text {
        id: label
        anchors.centerIn: parent
        visible: parent.count > 0
        text: parent.count > 99 ? "99+" : String(parent.count)
        color: "#FFFFFF"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.tinySize
        font.weight: Theme.weightHeavy
    }
}
