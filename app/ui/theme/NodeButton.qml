// The app's button bound to a button node of a screen design, given as `node` or found by `path`
// (below `base`). The node gives shown, enabled and the click; its label child "Texto" gives the
// text; its style ("primary", "secondary", "danger" ...) gives the look unless `kind` is set.
import QtQuick
import Ombravela.Engine

GameButton {
    id: button

    property string path: ""
    property OmbNode base: null
    property bool optionalNode: false
    readonly property OmbNode buttonNode: node

    OmbNode { id: own; base: button.base; path: button.path; optional: button.optionalNode || button.path === "" }
    OmbNode { id: label; base: button.node; path: "Texto"; optional: true }

    node: path !== "" ? own : null
    text: label.text
    kind: !node ? "primary"
        : node.style === "secondary" || node.style === "link" ? "secondary"
        : node.style === "danger" ? "danger"
        : "primary"
}
