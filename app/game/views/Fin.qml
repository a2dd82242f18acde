// The end scene's page (its screen comes with the results).
import QtQuick
import Ombravela.Ui

ScreenBackground {
    anchors.fill: parent
}
