// A game button bound to a launch button node: its label is the node's "Texto" child.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

GameButton {
    id: button

    readonly property OmbNode label: OmbNode { base: button.node; path: "Texto" }

    text: label.text
    kind: node && node.style === "secondary" ? "secondary" : "primary"
}
