// The menu's layer over everything: the support sheet, the confirmations, the notices,
// the message popups made at run time (under the menu layer and under "CanvasMensajes") and the
// developer strip.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

Item {
    id: top

    OmbNode { id: canvas; path: "canvasPrincipal" }
    OmbNode { id: mensajes; path: "canvasPrincipal/CanvasMensajes" }
    OmbNode { id: dev; path: "canvasPrincipal/mensajeErrorDev" }

    SupportSheet {}

    MenuDialog {
        path: "canvasPrincipal/panelError"
        iconName: "alert"
        danger: true
        buttons: [{ path: "BotonCerrar", kind: "primary" }]
    }
    MenuDialog {
        path: "canvasPrincipal/panelNecesitasCodigo"
        iconName: "ticket"
        buttons: [{ path: "BotonAceptar", kind: "primary" }]
    }
    MenuDialog {
        path: "canvasPrincipal/controladorMenuLogin/panelConfirmarEliminar"
        textPath: "Pregunta"
        iconName: "alert"
        danger: true
        buttons: [{ path: "BotonNo", kind: "secondary" }, { path: "BotonSi", kind: "danger" }]
    }
    MenuDialog {
        path: "canvasPrincipal/controladorMenuEquipos/AlertAbandonMessage"
        textPath: "Pregunta"
        iconName: "logout"
        danger: true
        buttons: [{ path: "BotonNo", kind: "secondary" }, { path: "BotonSi", kind: "danger" }]
    }
    MenuDialog {
        path: "canvasPrincipal/controladorMenuEquipos/AlertDeleteMessage"
        textPath: "Pregunta"
        iconName: "user"
        danger: true
        buttons: [{ path: "BotonNo", kind: "secondary" }, { path: "BotonSi", kind: "danger" }]
    }

    // Popups of the screens (under the menu layer) and of the gateway.
    MessageLayer { host: canvas; z: 1000 }
    MessageLayer { host: mensajes; z: 1001 }

    // The developer strip, shown when its object is (developer mode): the developer text and the
    // reset button.
    Rectangle {
        objectName: "devText"
        visible: dev.active
        z: 2000
        x: Theme.sm
        width: parent.width - 2 * Theme.sm
        y: parent.height - height - Theme.tabBarHeight - Theme.md
        height: Math.min(Math.max(devLines.implicitHeight, resetButton.height) + 2 * Theme.sm, parent.height * 0.3)
        radius: Theme.radiusSm
        color: "#E6101426"
        clip: true
        Text {
            id: devLines
            x: Theme.sm
            width: parent.width - resetButton.width - 3 * Theme.sm
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.sm
            text: dev.text.trim()
            wrapMode: Text.WrapAnywhere
            color: "#9FF5B5"
            font.family: "monospace"
            font.pixelSize: Theme.tinySize
        }
        NodeButton {
            id: resetButton
            objectName: "devReset"
            base: dev
            path: "botonResetear"
            compact: true
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: Theme.sm
        }
    }
}
