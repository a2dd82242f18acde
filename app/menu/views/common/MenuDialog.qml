// A dialog object of the menu's designs over the whole screen: a round icon, its text child and
// its buttons (one full width, or two side by side, the second being the main one).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Modal {
    id: dialog

    property string path: ""
    property string textPath: "Texto"
    property string iconName: "info"
    property bool danger: false
    // [{path, kind, icon}] relative to the dialog object.
    property var buttons: []
    readonly property OmbNode dialogNode: own

    OmbNode { id: own; path: dialog.path }
    OmbNode { id: message; base: own; path: dialog.textPath }

    objectName: "dialog:" + path
    open: own.active
    contentWidth: Math.min(width - 2 * Theme.pageMargin, 400)

    Card {
        width: parent.width
        padding: Theme.xl
        radius: Theme.radiusLg
        Column {
            width: parent.width
            spacing: Theme.lg

            Rectangle {
                width: 64
                height: 64
                radius: 32
                anchors.horizontalCenter: parent.horizontalCenter
                color: dialog.danger ? Theme.dangerSoft : Theme.accentSoft
                MenuIcon {
                    anchors.centerIn: parent
                    name: dialog.iconName
                    size: 32
                    stroke: 2.4
                    color: dialog.danger ? Theme.danger : Theme.ink
                }
            }
            Text {
                width: parent.width
                text: message.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headlineSize - 2
                font.weight: Theme.weightHeavy
                lineHeight: 1.15
            }
            Row {
                width: parent.width
                spacing: Theme.md
                Repeater {
                    model: dialog.buttons
                    delegate: NodeButton {
                        required property var modelData
                        objectName: modelData.path
                        base: own
                        path: modelData.path
                        kind: modelData.kind
                        iconName: modelData.icon !== undefined ? modelData.icon : ""
                        width: (parent.width - (dialog.buttons.length - 1) * Theme.md) / dialog.buttons.length
                    }
                }
            }
        }
    }
}
