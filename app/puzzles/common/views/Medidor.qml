// A validation gauge node (an image node's fill, 0.16 to 1) drawn as a bar that fills under its
// button and glows when full.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: gauge

    property OmbNode base: null
    property string path: ""
    property color fillColor: Theme.accent
    property color trackColor: Theme.surfaceSunken

    OmbNode { id: node; base: gauge.base; path: gauge.path }
    readonly property real value: Math.max(0, Math.min(1, node.fillAmount))
    readonly property bool full: value >= 1

    implicitHeight: 8

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: gauge.trackColor
    }
    Rectangle {
        width: parent.width * gauge.value
        height: parent.height
        radius: height / 2
        color: gauge.full ? Theme.success : gauge.fillColor
    }
}
