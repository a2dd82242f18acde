// A choice list whose options may carry a picture (flags, team badges). Bound to a Dropdown node
// with `node`: options [{text, image}], the chosen index and whether it takes input come from it;
// a choice goes back to it.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.ComboBox {
    id: control

    property OmbNode node: null
    readonly property var options: node ? node.options : []
    readonly property var current: currentIndex >= 0 && currentIndex < options.length ? options[currentIndex] : null

    model: options
    textRole: "text"
    currentIndex: node ? node.value : 0
    enabled: node ? node.interactable : true
    visible: node ? node.active : true
    onActivated: (index) => { if (node) node.select(index) }

    implicitWidth: 240
    implicitHeight: Theme.fieldHeight
    leftPadding: Theme.md
    rightPadding: 48
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize + 1
    font.weight: Theme.weightBold

    delegate: T.ItemDelegate {
        id: row
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : 200
        height: Theme.touch + 8
        highlighted: control.highlightedIndex === index
        contentItem: Row {
            spacing: Theme.md
            leftPadding: Theme.sm
            Rectangle {
                width: 36
                height: 26
                radius: 5
                clip: true
                color: Theme.surfaceSunken
                visible: row.modelData.image.toString() !== ""
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    anchors.fill: parent
                    source: row.modelData.image
                    fillMode: Image.PreserveAspectCrop
                    cache: false
                }
            }
            Text {
                text: row.modelData.text
                color: Theme.ink
                font: control.font
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: Theme.radiusSm
            color: row.down || row.highlighted ? Theme.accentSoft : "transparent"
        }
        Icon {
            visible: row.index === control.currentIndex
            name: "check"
            size: 20
            anchors.right: parent.right
            anchors.rightMargin: Theme.md
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    indicator: Icon {
        name: "chevronDown"
        x: control.width - width - Theme.lg
        anchors.verticalCenter: control.verticalCenter
        color: control.enabled ? Theme.ink : Theme.inkDisabled
    }

    contentItem: Row {
        spacing: Theme.md
        Rectangle {
            width: 36
            height: 26
            radius: 5
            clip: true
            color: Theme.surfaceSunken
            visible: control.current !== null && control.current.image.toString() !== ""
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.fill: parent
                source: control.current ? control.current.image : ""
                fillMode: Image.PreserveAspectCrop
                cache: false
            }
        }
        Text {
            text: control.displayText
            color: control.enabled ? Theme.ink : Theme.inkDisabled
            font: control.font
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: Theme.radiusMd
        color: control.enabled ? Theme.surface : Theme.surfaceSunken
        border.width: control.visualFocus || control.popup.visible ? 3 : Theme.border
        border.color: control.visualFocus || control.popup.visible ? Theme.focus : Theme.line
    }

    popup: T.Popup {
        y: control.height + Theme.xs
        width: control.width
        height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 340)
        padding: Theme.xs + 2
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
        }
        background: Rectangle {
            radius: Theme.radiusMd
            color: Theme.surface
            border.width: 1
            border.color: Theme.line
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 6
                anchors.bottomMargin: -6
                radius: parent.radius
                color: Theme.shadow
            }
        }
    }
}
