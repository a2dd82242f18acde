// A labelled text field with a large box. Bound to an InputField node with `node`: text,
// placeholder, kind of content (password, e-mail, number), length limit and whether it takes
// input come from it; typing and finishing go back to it.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

Column {
    id: root

    property OmbNode node: null
    property string label: ""
    property string placeholder: node ? node.placeholder : ""
    property string contentType: node ? node.contentType : "standard"
    property string errorText: ""
    property string iconName: ""
    property bool reveal: false
    readonly property alias field: field
    readonly property bool isPassword: contentType === "password"
    signal edited(string text)
    signal finished()

    spacing: Theme.xs + 2
    visible: node ? node.active : true

    Caption {
        width: parent.width
        text: root.label
        strong: true
        visible: text !== ""
    }

    T.TextField {
        id: field

        width: parent.width
        height: Theme.fieldHeight
        text: root.node ? root.node.text : ""
        readOnly: root.node ? !root.node.interactable : false
        // The node holds the real limits (characters and UTF-8 bytes); this only stops typing far past them.
        maximumLength: root.node && root.node.characterLimit > 0 ? 2 * root.node.characterLimit : 32767
        echoMode: root.isPassword && !root.reveal ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        inputMethodHints: root.contentType === "email" ? (Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase)
                        : root.contentType === "integer" ? Qt.ImhDigitsOnly
                        : root.isPassword ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                        : Qt.ImhNone
        placeholderText: root.placeholder
        leftPadding: root.iconName !== "" ? 48 : Theme.lg
        rightPadding: root.isPassword ? 52 : Theme.lg
        verticalAlignment: TextInput.AlignVCenter
        color: readOnly ? Theme.inkSoft : Theme.ink
        selectionColor: Theme.accentSoft
        selectedTextColor: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodySize + 1
        font.weight: Theme.weightBold

        onTextEdited: {
            if (root.node) root.node.edit(text)
            root.edited(text)
        }
        onEditingFinished: {
            if (root.node) root.node.endEdit()
            root.finished()
        }

        background: Rectangle {
            radius: Theme.radiusMd
            color: field.readOnly ? Theme.surfaceSunken : Theme.surface
            border.width: field.activeFocus ? 3 : Theme.border
            border.color: root.errorText !== "" ? Theme.danger : field.activeFocus ? Theme.focus : Theme.line
        }

        Text {
            x: field.leftPadding
            width: field.width - field.leftPadding - field.rightPadding
            height: field.height
            verticalAlignment: Text.AlignVCenter
            text: field.placeholderText
            visible: field.text.length === 0 && field.preeditText.length === 0
            color: Theme.inkMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySize
            font.weight: Theme.weightMedium
            elide: Text.ElideRight
        }
        Icon {
            visible: root.iconName !== ""
            name: root.iconName
            x: Theme.lg
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.inkSoft
            size: 22
        }
        IconButton {
            visible: root.isPassword
            kind: "plain"
            iconName: root.reveal ? "eyeOff" : "eye"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            onClicked: root.reveal = !root.reveal
        }
    }

    Row {
        visible: root.errorText !== ""
        spacing: Theme.xs
        Icon { name: "alert"; size: 16; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: root.errorText
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: Theme.captionSize
            font.weight: Theme.weightBold
        }
    }
}
