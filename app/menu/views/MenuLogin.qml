// View of the "menuLogin" scene: the sign-in screen alone over the street-grid background, with
// a way back to the main menu and the popups it raises.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "common"
import "login"

Item {
    id: view

    OmbNode { id: canvas; path: "canvasPrincipal" }
    OmbNode { id: mensajes; base: canvas; path: "CanvasMensajes" }

    ScreenBackground { anchors.fill: parent }

    LoginScreen { objectName: "login" }

    IconButton {
        anchors { right: parent.right; top: parent.top; margins: Theme.lg }
        node: back
        iconName: "back"
        OmbNode { id: back; base: canvas; path: "botonVolver" }
    }

    MessageLayer { host: canvas; z: 1000 }
    MessageLayer { host: mensajes; z: 1001 }
}
