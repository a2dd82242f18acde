// The countdown to the start on a night screen: the time left, large, the tip card and the button
// that puts the screen away.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: countdown

    OmbNode { id: root; path: "canvasPrincipal/panelCuentaAtras" }
    OmbNode { id: title; base: root; path: "Titulo" }
    OmbNode { id: time; base: root; path: "txtCuentaAtras" }
    OmbNode { id: tip; base: root; path: "Consejo" }
    OmbNode { id: close; base: root; path: "BotonCerrar" }

    anchors.fill: parent
    visible: root.active
    color: Theme.night

    TapHandler {}  // nothing under the countdown takes presses

    Column {
        id: clock
        width: parent.width - 2 * Theme.pageMargin
        x: Theme.pageMargin
        y: parent.height * 0.12
        spacing: Theme.md
        Caption {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            onNight: true
            strong: true
            text: title.text.toUpperCase()
            font.letterSpacing: 2
        }
        Rectangle {  // the time in a ring
            width: Math.min(parent.width * 0.78, 300)
            height: width
            radius: width / 2
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.nightRaised
            border.width: 6
            border.color: Theme.accent
            Text {
                anchors.centerIn: parent
                text: time.text
                color: Theme.inkOnNight
                font.family: Theme.displayFamily
                font.pixelSize: parent.width * 0.3
                font.weight: Theme.weightHeavy
            }
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: parent.height * 0.14
                name: "clock"
                size: 28
                color: Theme.inkOnNightSoft
            }
        }
    }

    TipCard {
        node: tip
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.top: clock.bottom
        anchors.topMargin: Theme.xxl
    }

    LaunchButton {
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.xl
        node: close
        kind: "onNight"
    }
}
