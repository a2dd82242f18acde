// The main menu's header on the dark band: the game's mark and title, and the support button.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

OmbPlaced {
    id: header

    OmbNode { id: cabecera; path: "canvasPrincipal/Cabecera" }
    OmbNode { id: titulo; base: cabecera; path: "Titulo" }
    OmbNode { id: soporte; base: cabecera; path: "BotonSoporte" }

    node: cabecera

    Row {
        x: Theme.pageMargin
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.sm + 2
        MenuMark { anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: titulo.text
            color: Theme.inkOnNight
            font.family: Theme.displayFamily
            font.pixelSize: 28
            font.weight: Font.Bold
        }
    }
    IconButton {
        objectName: "soporte"
        node: soporte
        kind: "onNight"
        iconName: "info"
        anchors.right: parent.right
        anchors.rightMargin: Theme.pageMargin - 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
