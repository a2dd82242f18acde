// The settings tab: the sign-in form while nobody is signed in, the profile once somebody is
// (viewing, or editing with the repeat field, save, cancel and delete).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

OmbPlaced {
    id: login

    readonly property string root: "canvasPrincipal/controladorMenuLogin/"

    OmbNode { id: pantalla; path: "canvasPrincipal/controladorMenuLogin" }
    OmbNode { id: panelLog; path: login.root + "panelLog" }
    OmbNode { id: logTitulo; base: panelLog; path: "Titulo" }
    OmbNode { id: logExplicacion; base: panelLog; path: "Explicacion" }
    OmbNode { id: panelLogOut; path: login.root + "panelLogOut" }
    OmbNode { id: perfilTitulo; base: panelLogOut; path: "Titulo" }
    OmbNode { id: usuario; base: panelLogOut; path: "usuarioInput" }
    OmbNode { id: correo; base: panelLogOut; path: "email" }
    OmbNode { id: repetir; base: panelLogOut; path: "panelRepetirPass" }

    node: pantalla

    // ---- sign-in ----------------------------------------------------------------------------
    ScreenSheet {
        objectName: "signIn"
        anchors.fill: parent
        visible: panelLog.active
        title: logTitulo.text

        Card {
            width: parent.width
            padding: Theme.lg + 4
            Column {
                width: parent.width
                spacing: Theme.lg
                Row {
                    width: parent.width
                    spacing: Theme.md
                    Rectangle {
                        id: keyBadge
                        width: 48
                        height: 48
                        radius: 24
                        color: Theme.accentSoft
                        Icon { anchors.centerIn: parent; name: "user"; size: 26; stroke: 2.4 }
                    }
                    BodyText {
                        width: parent.width - keyBadge.width - parent.spacing
                        soft: true
                        text: logExplicacion.text
                        font.pixelSize: Theme.bodySize - 1
                    }
                }
                ProfileField {
                    objectName: "logUser"
                    width: parent.width
                    path: login.root + "panelLog/logUser"
                    iconName: "user"
                }
                ProfileField {
                    objectName: "logPassword"
                    width: parent.width
                    path: login.root + "panelLog/logPassword"
                    iconName: "lock"
                }
                Item { width: 1; height: Theme.xs }
                NodeButton {
                    objectName: "entrar"
                    width: parent.width
                    path: login.root + "panelLog/BotonEntrar"
                    kind: "primary"
                    iconName: "play"
                }
            }
        }
    }

    // ---- profile ----------------------------------------------------------------------------
    ScreenSheet {
        objectName: "profile"
        anchors.fill: parent
        visible: panelLogOut.active
        title: perfilTitulo.text
        subtitle: correo.text
        avatarIcon: "user"

        Card {
            width: parent.width
            padding: Theme.lg + 4
            Column {
                width: parent.width
                spacing: Theme.md
                ProfileField {
                    width: parent.width
                    path: login.root + "panelLogOut/usuarioInput"
                    iconName: "user"
                }
                ProfileField {
                    width: parent.width
                    path: login.root + "panelLogOut/email"
                    iconName: "globe"
                }
                ProfileField {
                    width: parent.width
                    path: login.root + "panelLogOut/telefono"
                }
                ProfileField {
                    width: parent.width
                    path: login.root + "panelLogOut/pass"
                    iconName: "lock"
                }
                ProfileField {
                    objectName: "repetirPass"
                    width: parent.width
                    visible: repetir.active
                    path: login.root + "panelLogOut/panelRepetirPass/repetirPass"
                    iconName: "lock"
                }
                NodeButton {
                    width: parent.width
                    path: login.root + "panelLogOut/botonEditar"
                    kind: "dark"
                    iconName: "edit"
                }
                Row {
                    width: parent.width
                    spacing: Theme.md
                    visible: cancelar.buttonNode.active
                    NodeButton {
                        id: cancelar
                        width: (parent.width - parent.spacing) / 2
                        path: login.root + "panelLogOut/botonCancelarEditar"
                        kind: "secondary"
                    }
                    NodeButton {
                        width: (parent.width - parent.spacing) / 2
                        path: login.root + "panelLogOut/botonGuardarCambios"
                        kind: "primary"
                        iconName: "check"
                    }
                }
            }
        }
        NodeButton {
            width: parent.width
            path: login.root + "panelLogOut/botonLogOut"
            compact: true
            kind: "secondary"
            iconName: "logout"
        }
        NodeButton {
            width: parent.width
            path: login.root + "panelLogOut/botonCambiarIdioma"
            compact: true
            kind: "secondary"
            iconName: "globe"
        }
        NodeButton {
            width: parent.width
            path: login.root + "panelLogOut/botonEliminarUsuario"
            compact: true
            kind: "danger"
        }
    }
}
