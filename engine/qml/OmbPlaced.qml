// An item placed and shown as its node says: anchors are fractions of the parent's rectangle
// with the y axis pointing up (0 is the bottom edge), offsets are pixels added to the anchored
// corners, rotation is counter-clockwise in degrees.
import QtQuick
import Ombravela.Engine

Item {
    id: placed

    required property OmbNode node
    readonly property real parentWidth: parent ? parent.width : 0
    readonly property real parentHeight: parent ? parent.height : 0

    x: parentWidth * node.anchorMin.x + node.offsetMin.x
    y: parentHeight * (1 - node.anchorMax.y) - node.offsetMax.y
    width: parentWidth * (node.anchorMax.x - node.anchorMin.x) + node.offsetMax.x - node.offsetMin.x
    height: parentHeight * (node.anchorMax.y - node.anchorMin.y) + node.offsetMax.y - node.offsetMin.y
    rotation: -node.rotation
    scale: node.scale
    visible: node.active
}
