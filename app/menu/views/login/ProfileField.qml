// A form field of the menu's designs, bound by path: the field node, its caption object
// ("<name>Etiqueta" beside it) and its hint (its child "Placeholder").
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

FormField {
    id: field

    property string path: ""
    property string captionPath: path + "Etiqueta"

    OmbNode { id: own; path: field.path }
    OmbNode { id: caption; path: field.captionPath }
    OmbNode { id: hint; base: own; path: "Placeholder" }

    node: own

    // A field the player is not typing in shows the start of its text (a long e-mail address).
    Connections {
        target: field.field
        function onCursorPositionChanged() { field.showStart() }
        function onActiveFocusChanged() { field.showStart() }
        function onReadOnlyChanged() { field.showStart() }
        function onTextChanged() { field.showStart() }
    }
    function showStart() {
        if (field.field.activeFocus) return
        if (field.field.cursorPosition !== 0) field.field.cursorPosition = 0
        field.field.ensureVisible(0)
    }

    label: caption.text
    placeholder: hint.text
}
