// One thing to accept: a check box with its label (red while it still has to be ticked after a
// try) and the link that opens the text to read.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

Item {
    id: row

    property OmbNode check: null
    property OmbNode label: null
    property OmbNode read: null
    // The design turns the label red when accepting was tried without this box.
    readonly property bool missing: label !== null && label.textColor.r > 0.7 && label.textColor.g < 0.3

    implicitHeight: Math.max(box.implicitHeight, Theme.touch) + 2 * Theme.xs
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusMd
        color: row.missing ? Theme.dangerSoft : Theme.page
        border.width: row.missing ? 2 : 0
        border.color: Theme.danger
    }
    CheckRow {
        id: box
        x: Theme.md
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - x - link.width - Theme.xs
        node: row.check
        text: row.label ? row.label.text : ""
        font.pixelSize: Theme.bodySize - 1
        font.weight: Theme.weightBold
    }
    LinkButton {
        id: link
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        node: row.read
    }
}
