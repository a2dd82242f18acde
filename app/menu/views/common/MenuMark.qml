// The game's mark: a compass on the action colour.
import QtQuick
import Ombravela.Ui

Rectangle {
    property real size: 34

    width: size
    height: size
    radius: size * 0.32
    color: Theme.accent
    rotation: -6
    Icon {
        anchors.centerIn: parent
        name: "compass"
        size: parent.size * 0.66
        stroke: 2.6
        color: Theme.ink
    }
}
