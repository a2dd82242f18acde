// A picture with rounded corners, without shaders: the corners are covered with the colour of
// what the picture sits on (maskColor), so it works with every renderer.
import QtQuick
import Ombravela.Ui

Item {
    id: root

    property url source
    property int fillMode: Image.PreserveAspectCrop
    property real radius: Theme.radiusMd
    property color maskColor: Theme.surface
    property color placeholderColor: Theme.surfaceSunken

    Rectangle {
        anchors.fill: parent
        color: root.placeholderColor
        visible: image.status !== Image.Ready
    }
    Image {
        id: image
        anchors.fill: parent
        source: root.source
        fillMode: root.fillMode
        cache: false
        clip: true
        smooth: true
        mipmap: true
    }
    // The corners are covered by the inside of a thick rounded frame (plain rectangles clip
    // everywhere, shapes do not with the software renderer).
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            readonly property real band: Math.max(root.radius, 4)
            anchors.fill: parent
            anchors.margins: -band
            radius: root.radius + band
            color: "transparent"
            border.width: band
            border.color: root.maskColor
        }
    }
}
