// A camera riddle this device cannot play yet: what it is, and the give-up button that fills
// with the riddle's time so the team can move on.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/menu/common"

Item {
    id: screen

    OmbNode { id: canvas; path: "CanvasAcertijo" }
    OmbNode { id: title; base: canvas; path: "Aviso/Titulo" }
    OmbNode { id: body; base: canvas; path: "Aviso/Texto" }
    OmbNode { id: giveUp; base: canvas; path: "BotonResolver" }
    OmbNode { id: giveUpFill; base: giveUp; path: "Relleno" }
    OmbNode { id: giveUpLabel; base: giveUp; path: "Texto" }
    OmbNode { id: popups; path: "Canvas/CapaCarteles"; optional: true }

    anchors.fill: parent
    visible: canvas.active

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 112
        color: Theme.page
    }

    Card {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.pageMargin
        Column {
            width: parent.width
            spacing: Theme.md
            Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "camera"; size: 48; color: Theme.inkSoft }
            Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: title.text }
            BodyText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: body.text }
            Item {
                width: parent.width
                height: Theme.buttonHeight
                Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.surfaceSunken }
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, giveUpFill.fillAmount))
                    height: parent.height
                    radius: height / 2
                    color: giveUp.interactable ? Theme.danger : Theme.disabled
                }
                Text {
                    anchors.centerIn: parent
                    text: giveUpLabel.text
                    color: giveUp.interactable ? Theme.inkOnNight : Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelSize
                    font.weight: Theme.weightBold
                }
                TapHandler { enabled: giveUp.interactable; onTapped: giveUp.click() }
            }
        }
    }

    MessageLayer { visible: popups.found; host: popups }
}
