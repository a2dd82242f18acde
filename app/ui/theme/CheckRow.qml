// A check box with a wrapping label ("I accept the terms"). Bound to a Toggle node with `node`.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.CheckBox {
    id: control

    property OmbNode node: null

    checked: node ? node.isOn : false
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onToggled: if (node) node.toggle()

    implicitWidth: 280
    implicitHeight: Math.max(Theme.touch, implicitContentHeight)
    leftPadding: 44
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize
    font.weight: Theme.weightMedium
    focusPolicy: Qt.StrongFocus

    indicator: Rectangle {
        width: 30
        height: 30
        radius: 8
        y: (control.height - height) / 2
        color: control.checked ? Theme.night : Theme.surface
        border.width: control.checked ? 0 : Theme.border
        border.color: control.visualFocus ? Theme.focus : Theme.lineStrong
        Icon {
            anchors.centerIn: parent
            visible: control.checked
            name: "check"
            size: 20
            stroke: 3
            color: Theme.inkOnNight
        }
    }
    contentItem: Text {
        text: control.text
        color: control.enabled ? Theme.ink : Theme.inkDisabled
        font: control.font
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }
}
