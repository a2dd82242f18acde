// A progress bar, 0 to 1, with an optional label and percentage above it.
import QtQuick
import Ombravela.Ui

Column {
    id: root

    property real value: 0
    property string label: ""
    property bool showPercent: label !== ""
    property bool onNight: false
    property color fillColor: Theme.accent
    readonly property real clamped: Math.max(0, Math.min(1, value))

    spacing: Theme.xs + 2

    Item {
        width: parent.width
        height: header.implicitHeight
        visible: root.label !== "" || root.showPercent
        Caption {
            id: header
            text: root.label
            strong: true
            onNight: root.onNight
            width: parent.width - percent.width - Theme.sm
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        Caption {
            id: percent
            anchors.right: parent.right
            visible: root.showPercent
            text: Math.round(root.clamped * 100) + "%"
            strong: true
            onNight: root.onNight
        }
    }
    Rectangle {
        width: parent.width
        height: 14
        radius: 7
        color: root.onNight ? Theme.nightRaised : Theme.surfaceSunken
        border.width: root.onNight ? 0 : 1
        border.color: Theme.line
        Rectangle {
            height: parent.height
            width: Math.max(root.clamped > 0 ? height : 0, parent.width * root.clamped)
            radius: height / 2
            color: root.fillColor
            Behavior on width { enabled: Theme.motion; NumberAnimation { duration: Theme.calm } }
        }
    }
}
