// View of the "baseJuego" scene, which the game fills; until then a plain page.
import QtQuick
import Ombravela.Ui

ScreenBackground {
    anchors.fill: parent
}
