// The notices the loading window puts up when it closes, bottom to top: camera, location,
// battery, terms. Only the top one that is up is drawn (the others wait under it).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

Item {
    id: notices

    OmbNode { id: camera; path: "canvasPrincipal/panelAvisoCamara" }
    OmbNode { id: cameraButton; base: camera; path: "Tarjeta/botonPermitirCamara" }
    OmbNode { id: location; path: "canvasPrincipal/panelAvisoGPS" }
    OmbNode { id: locationButton; base: location; path: "Tarjeta/botonActivarUbicacion" }
    OmbNode { id: battery; path: "canvasPrincipal/panelBateria" }
    OmbNode { id: batteryButton; base: battery; path: "Tarjeta/botonCerrar" }
    OmbNode { id: terms; path: "canvasPrincipal/panelCondiciones" }
    OmbNode { id: termsCard; base: terms; path: "Tarjeta" }
    OmbNode { id: termsCheck; base: termsCard; path: "checkCondiciones" }
    OmbNode { id: termsLabel; base: termsCheck; path: "Label" }
    OmbNode { id: privacyCheck; base: termsCard; path: "checkPoliticas" }
    OmbNode { id: privacyLabel; base: privacyCheck; path: "Label" }
    OmbNode { id: readTerms; base: termsCard; path: "botonVerTerminos" }
    OmbNode { id: readPrivacy; base: termsCard; path: "botonVerPoliticas" }
    OmbNode { id: termsButton; base: termsCard; path: "botonAceptar" }

    anchors.fill: parent

    NoticeCard {
        objectName: "cameraNotice"
        node: camera
        shown: camera.active && !location.active && !battery.active && !terms.active
        pictogram: "camera"
        button: cameraButton
        buttonIcon: "camera"
    }
    NoticeCard {
        objectName: "locationNotice"
        node: location
        shown: location.active && !battery.active && !terms.active
        pictogram: "pin"
        button: locationButton
        buttonIcon: "pin"
    }
    NoticeCard {
        objectName: "batteryNotice"
        node: battery
        shown: battery.active && !terms.active
        pictogram: "battery"
        discColor: Theme.successSoft
        button: batteryButton
    }
    NoticeCard {
        objectName: "termsNotice"
        node: terms
        pictogram: "terms"
        button: termsButton

        TermsRow { width: parent.width; check: termsCheck; label: termsLabel; read: readTerms }
        TermsRow { width: parent.width; check: privacyCheck; label: privacyLabel; read: readPrivacy }
    }
}
