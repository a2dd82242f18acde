// A second choice next to a primary action.
import QtQuick
import Ombravela.Ui

GameButton {
    kind: "secondary"
}
