// The free tutorial request: the player leaves an e-mail address to receive a game code, or says
// they already have one.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

NoticeCard {
    id: window

    OmbNode { id: root; path: "canvasPrincipal/panelSolicitarTutorial" }
    OmbNode { id: card; base: root; path: "Tarjeta" }
    OmbNode { id: email; base: card; path: "email" }
    OmbNode { id: emailHint; base: email; path: "Placeholder" }
    OmbNode { id: emailError; base: card; path: "errorEmail" }
    OmbNode { id: wantToTry; base: card; path: "botonQuieroProbar" }
    OmbNode { id: haveCode; base: card; path: "botonTengoCodigo" }
    OmbNode { id: close; base: card; path: "botonCerrar" }

    objectName: "tutorialWindow"
    node: root
    textPath: "MensajeAlerta"
    pictogram: "ticket"
    discColor: Theme.accent
    button: wantToTry
    buttonIcon: "play"
    secondButton: haveCode
    secondIcon: "lock"
    closeButton: close

    FormField {
        objectName: "tutorialEmail"
        width: parent.width
        node: email
        placeholder: emailHint.text
        iconName: "user"
        errorText: emailError.active ? emailError.text : ""
    }
}
