// A game button bound to a button node of the screen designs: its label is the node's "Texto"
// child, its look follows the node's style ("primary", "secondary", else `kind`).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

GameButton {
    id: button

    readonly property OmbNode label: OmbNode { base: button.node; path: "Texto" }

    text: label.text
    kind: node && node.style === "secondary" ? "secondary" : "primary"
}
