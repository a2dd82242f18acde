// A menu button bound by path: its node gives shown, enabled and the click; its label child
// "Texto" gives the text.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

GameButton {
    id: button

    property string path: ""
    property OmbNode base: null
    property bool optionalNode: false
    readonly property OmbNode buttonNode: own

    OmbNode { id: own; base: button.base; path: button.path; optional: button.optionalNode }
    OmbNode { id: label; base: own; path: "Texto"; optional: button.optionalNode }

    node: own
    text: label.text
}
