// A round button with only an icon (close, back, help), at least a full touch target.
// kind: "plain" (no face), "filled" (light face), "onNight" (for dark surfaces), "accent".
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.Button {
    id: control

    property OmbNode node: null
    property string iconName: "close"
    property string kind: "filled"
    property real diameter: Theme.touch

    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onClicked: if (node) node.click()

    implicitWidth: diameter
    implicitHeight: diameter
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: width / 2
        color: control.kind === "plain" ? (control.down ? Theme.surfaceSunken : "transparent")
             : control.kind === "onNight" ? (control.down ? "#3A4677" : Theme.nightRaised)
             : control.kind === "accent" ? (control.down ? Theme.accentPressed : Theme.accent)
             : (control.down ? Theme.surfaceSunken : Theme.surface)
        border.width: control.kind === "filled" ? 1 : 0
        border.color: Theme.line
        Rectangle {
            visible: control.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.focus
        }
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            size: Math.round(control.diameter * 0.5)
            color: !control.enabled ? Theme.inkDisabled
                 : control.kind === "onNight" ? Theme.inkOnNight : Theme.ink
        }
    }
}
