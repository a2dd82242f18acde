// The developer panel's hidden control: an invisible tap target over the header's title (eight
// taps switch developer mode). It sits just above the header, so every screen over the menu
// covers it.
import QtQuick
import Ombravela.Engine

MouseArea {
    OmbNode { id: hidden; path: "canvasPrincipal/DevMode/botonModoDesarrollo" }

    objectName: "devHiddenControl"
    width: parent.width * 0.45
    height: 64
    visible: hidden.active
    onClicked: hidden.click()
}
