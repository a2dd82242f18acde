// The languages of a dropdown node as big rows with their flags, the chosen one marked; a press
// chooses that language.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

Column {
    id: list

    property OmbNode node: null
    property real rowHeight: 60
    readonly property var options: node ? node.options : []

    spacing: Theme.sm

    Repeater {
        model: list.options
        delegate: T.AbstractButton {
            id: row
            required property var modelData
            required property int index
            readonly property bool chosen: list.node !== null && Math.round(list.node.value) === index

            objectName: "language" + index
            width: list.width
            height: list.rowHeight
            enabled: list.node ? list.node.interactable : true
            focusPolicy: Qt.StrongFocus
            onClicked: if (list.node && !chosen) list.node.select(index)

            background: Rectangle {
                radius: Theme.radiusMd
                color: row.chosen ? Theme.accentSoft : (row.down ? Theme.surfaceSunken : Theme.surface)
                border.width: row.chosen ? 3 : (row.visualFocus ? 3 : 2)
                border.color: row.chosen ? Theme.accent : (row.visualFocus ? Theme.focus : Theme.line)
            }
            contentItem: Item {
                RoundedImage {  // the flag
                    id: flag
                    x: Theme.md
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 32
                    radius: 6
                    source: row.modelData.image
                    maskColor: row.background.color
                }
                Text {
                    anchors.left: flag.right
                    anchors.leftMargin: Theme.md + 2
                    anchors.right: radio.left
                    anchors.rightMargin: Theme.sm
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.text
                    color: Theme.ink
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySize + 2
                    font.weight: row.chosen ? Theme.weightHeavy : Theme.weightBold
                }
                Rectangle {
                    id: radio
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.md + 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    radius: 14
                    color: row.chosen ? Theme.accent : "transparent"
                    border.width: row.chosen ? 0 : 2
                    border.color: Theme.lineStrong
                    Icon {
                        anchors.centerIn: parent
                        visible: row.chosen
                        name: "check"
                        size: 18
                        stroke: 3.2
                        color: Theme.ink
                    }
                }
            }
        }
    }
}
