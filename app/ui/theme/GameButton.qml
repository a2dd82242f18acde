// The game's push button: a pill with a darker lip that sinks when pressed. kind: "primary"
// (the action colour), "secondary" (outlined), "dark" (on light pages), "danger", "onNight"
// (light button on dark surfaces). Bound to a ui node with `node`: label, interactable, shown and
// click come from it.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.Button {
    id: control

    property OmbNode node: null
    property string kind: "primary"
    property string iconName: ""
    property bool busy: false
    property bool compact: false

    readonly property color faceColor: !enabled ? Theme.disabled
        : kind === "primary" ? (down ? Theme.accentPressed : Theme.accent)
        : kind === "dark" ? (down ? Theme.nightRaised : Theme.night)
        : kind === "danger" ? Theme.danger
        : kind === "onNight" ? Theme.surface
        : (down ? Theme.surfaceSunken : Theme.surface)
    readonly property color lipColor: !enabled ? Qt.darker(Theme.disabled, 1.15)
        : kind === "primary" ? "#C2500A"
        : kind === "dark" ? "#0E1428"
        : kind === "danger" ? "#8E1B1B"
        : kind === "onNight" ? "#B8BED3"
        : Theme.lineStrong
    readonly property color labelColor: !enabled ? Theme.inkDisabled
        : (kind === "dark" || kind === "danger") ? Theme.inkOnNight
        : kind === "onNight" ? Theme.night
        : Theme.ink
    readonly property int lip: 4

    text: node ? node.text : ""
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onClicked: if (node) node.click()

    implicitHeight: (compact ? Theme.touch : Theme.buttonHeight) + lip
    implicitWidth: Math.max(compact ? Theme.touch * 2 : 160, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: compact ? Theme.lg : Theme.xl
    rightPadding: leftPadding
    bottomPadding: lip
    font.family: Theme.fontFamily
    font.pixelSize: compact ? Theme.captionSize + 1 : Theme.labelSize
    font.weight: Theme.weightHeavy
    focusPolicy: Qt.StrongFocus

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: control.lip
            radius: height / 2
            color: control.lipColor
        }
        Rectangle {
            id: face
            width: parent.width
            height: parent.height - control.lip
            y: control.down ? control.lip - 1 : 0
            radius: height / 2
            color: control.faceColor
            border.width: control.kind === "secondary" ? Theme.border : 0
            border.color: Theme.lineStrong
        }
        Rectangle {  // keyboard focus ring
            visible: control.visualFocus
            anchors.fill: face
            anchors.margins: -4
            radius: height / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.focus
        }
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        transform: Translate { y: control.down ? control.lip - 1 : 0 }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.sm
            Spinner {
                visible: control.busy
                size: 22
                color: control.labelColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                visible: control.iconName !== "" && !control.busy
                name: control.iconName
                color: control.labelColor
                size: control.compact ? 20 : 22
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                visible: text !== ""
                font: control.font
                color: control.labelColor
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
