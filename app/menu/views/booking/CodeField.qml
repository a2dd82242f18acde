// The booking code field: one big box with the code in wide capitals, bound to its InputField node.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui
import "../common"

T.TextField {
    id: field

    property OmbNode node: null
    property string hint: ""

    visible: node ? node.active : true
    height: 68
    text: node ? node.text : ""
    readOnly: node ? !node.interactable : false
    // The node holds the real limits (characters and UTF-8 bytes); this only stops typing far past them.
    maximumLength: node && node.characterLimit > 0 ? 2 * node.characterLimit : 32767
    inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    leftPadding: 56
    rightPadding: 56
    color: Theme.ink
    selectionColor: Theme.accentSoft
    selectedTextColor: Theme.ink
    font.family: Theme.fontFamily
    font.pixelSize: 26
    font.weight: Theme.weightHeavy
    font.letterSpacing: 3
    font.capitalization: Font.AllUppercase

    onTextEdited: if (node) node.edit(text)
    onEditingFinished: if (node) node.endEdit()

    background: Rectangle {
        radius: Theme.radiusMd
        color: Theme.surface
        border.width: field.activeFocus ? 3 : Theme.border
        border.color: field.activeFocus ? Theme.focus : Theme.lineStrong
        Rectangle {  // the ticket's notch on each side
            width: 18
            height: 18
            radius: 9
            x: -9
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.surface
            border.width: Theme.border
            border.color: Theme.lineStrong
        }
        Rectangle {
            width: 18
            height: 18
            radius: 9
            x: parent.width - 9
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.surface
            border.width: Theme.border
            border.color: Theme.lineStrong
        }
        MenuIcon {
            x: Theme.lg + 2
            anchors.verticalCenter: parent.verticalCenter
            name: "ticket"
            size: 26
            color: Theme.inkSoft
        }
    }

    Text {
        anchors.fill: parent
        anchors.leftMargin: field.leftPadding
        anchors.rightMargin: field.rightPadding
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: field.hint
        visible: field.text.length === 0 && field.preeditText.length === 0
        elide: Text.ElideRight
        color: Theme.inkMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySize + 1
        font.weight: Theme.weightBold
    }
}
