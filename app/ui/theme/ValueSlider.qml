// A slider with a large handle. Bound to a Slider node with `node`: range, value and whether it
// takes input come from it; dragging goes back to it.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.Slider {
    id: control

    property OmbNode node: null

    from: node ? node.minValue : 0
    to: node ? node.maxValue : 1
    value: node ? node.value : 0
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onMoved: if (node) node.setValue(value)

    implicitWidth: 240
    implicitHeight: Theme.touch
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 10
        radius: 5
        color: Theme.surfaceSunken
        border.width: 1
        border.color: Theme.line
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 5
            color: control.enabled ? Theme.accent : Theme.disabled
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 32
        height: 32
        radius: 16
        color: Theme.surface
        border.width: 3
        border.color: control.visualFocus ? Theme.focus : control.enabled ? Theme.night : Theme.disabled
        scale: control.pressed ? 1.12 : 1
    }
}
