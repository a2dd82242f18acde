// An on/off switch with its label. Bound to a Toggle node with `node`.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.Switch {
    id: control

    property OmbNode node: null
    property bool onNight: false

    checked: node ? node.isOn : false
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onToggled: if (node) node.toggle()

    implicitWidth: Math.max(Theme.touch, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.touch
    rightPadding: 64
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize
    font.weight: Theme.weightBold
    focusPolicy: Qt.StrongFocus

    indicator: Rectangle {
        width: 54
        height: 32
        radius: height / 2
        x: control.width - width
        anchors.verticalCenter: parent.verticalCenter
        color: !control.enabled ? Theme.disabled : control.checked ? Theme.success : Theme.surfaceSunken
        border.width: control.checked ? 0 : Theme.border
        border.color: Theme.line
        Rectangle {
            width: 26
            height: 26
            radius: 13
            y: 3
            x: control.checked ? parent.width - width - 3 : 3
            color: Theme.surface
            border.width: 1
            border.color: control.checked ? "transparent" : Theme.line
            Behavior on x { enabled: Theme.motion; NumberAnimation { duration: Theme.quick } }
            Icon {
                anchors.centerIn: parent
                visible: control.checked
                name: "check"
                size: 16
                stroke: 3
                color: Theme.success
            }
        }
    }
    contentItem: Text {
        text: control.text
        color: control.onNight ? Theme.inkOnNight : Theme.ink
        font: control.font
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }
}
