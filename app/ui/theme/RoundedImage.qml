// A picture with rounded corners, without shaders: the corners are covered with the colour of
// what the picture sits on (maskColor), so it works with every renderer.
import QtQuick
import QtQuick.Shapes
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
    Repeater {
        model: 4
        delegate: Shape {
            required property int index
            width: root.radius
            height: root.radius
            x: index === 1 || index === 2 ? root.width - width : 0
            y: index >= 2 ? root.height - height : 0
            rotation: index * 90
            antialiasing: true
            ShapePath {
                strokeColor: "transparent"
                fillColor: root.maskColor
                startX: -0.5
                startY: -0.5
                PathLine { x: root.radius; y: -0.5 }
                PathArc { x: -0.5; y: root.radius; radiusX: root.radius + 0.5; radiusY: root.radius + 0.5; direction: PathArc.Counterclockwise }
                PathLine { x: -0.5; y: -0.5 }
            }
        }
    }
}
