// The screen's main action.
import QtQuick
import Ombravela.Ui

GameButton {
    kind: "primary"
}
