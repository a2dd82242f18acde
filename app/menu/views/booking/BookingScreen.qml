// The booking controller's page over the whole screen: the booking code (typed, or shown again
// with the team choice), the teams of the booking in their colours, the wait for the adventure
// list, and the full-team notice.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

Item {
    id: booking

    OmbNode { id: reserva; path: "canvasPrincipal/ControladorCodigoReserva" }
    OmbNode { id: titulo; base: reserva; path: "Titulo" }
    OmbNode { id: campo; base: reserva; path: "InputCodigoReserva" }
    OmbNode { id: campoHint; base: campo; path: "Placeholder" }
    OmbNode { id: cartel; base: reserva; path: "CartelCodigo" }
    OmbNode { id: explicacion; base: cartel; path: "Explicacion" }
    OmbNode { id: seleccion; base: reserva; path: "SeleccionEquipo" }
    OmbNode { id: seleccionTitulo; base: seleccion; path: "Titulo" }
    OmbNode { id: equipos; base: seleccion; path: "panelEquipos" }
    OmbNode { id: descargar; base: reserva; path: "panelDescargar" }
    OmbNode { id: tituloDescargar; base: descargar; path: "tituloDescargar" }
    OmbNode { id: textoCarga; base: descargar; path: "textoCarga" }
    OmbNode { id: barra; base: descargar; path: "imageCargando" }
    OmbNode { id: marca; path: "canvasPrincipal/Cabecera/Titulo" }

    objectName: "booking"
    visible: reserva.active

    MouseArea { anchors.fill: parent }  // the menu under the page takes no taps

    ScreenBackground {
        streets: false
        // The dark band ends halfway down the code box.
        headerHeight: Math.max(160, column.y + codeCard.y + codeCard.padding + 34 - page.contentY)
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + Theme.xxl
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: column
            x: Theme.pageMargin
            y: Theme.lg
            width: page.width - 2 * Theme.pageMargin
            spacing: Theme.lg

            Row {
                spacing: Theme.sm + 2
                MenuMark { anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: marca.text
                    color: Theme.inkOnNight
                    font.family: Theme.displayFamily
                    font.pixelSize: 28
                    font.weight: Font.Bold
                }
            }
            CityArt {
                x: -Theme.pageMargin
                width: page.width
                // As tall as the page leaves room for, so the page fills the screen.
                height: Math.max(110, Math.min(250, booking.height - 540))
                visible: cartel.active
            }
            Column {
                width: parent.width
                spacing: Theme.sm
                Heading {
                    width: parent.width
                    level: 1
                    onNight: true
                    text: titulo.text
                }
                BodyText {
                    width: parent.width
                    onNight: true
                    soft: true
                    visible: cartel.active
                    text: explicacion.text
                }
            }

            Card {
                id: codeCard
                width: parent.width
                visible: campo.active || cartel.active
                padding: Theme.lg + 4
                Column {
                    width: parent.width
                    spacing: Theme.md
                    CodeField {
                        objectName: "codigo"
                        width: parent.width
                        node: campo
                        hint: campoHint.text
                    }
                    Item { width: 1; height: Theme.xs; visible: cartel.active }
                    NodeButton {
                        objectName: "comprobar"
                        width: parent.width
                        path: "canvasPrincipal/ControladorCodigoReserva/CartelCodigo/BotonComprobar"
                        kind: "primary"
                        iconName: "chevronRight"
                        visible: cartel.active
                    }
                    NodeButton {
                        objectName: "noTengoCodigo"
                        width: parent.width
                        path: "canvasPrincipal/ControladorCodigoReserva/CartelCodigo/BotonNoTengoCodigo"
                        kind: "secondary"
                        visible: cartel.active
                    }
                }
            }

            Column {
                width: parent.width
                spacing: Theme.md
                visible: seleccion.active
                Heading {
                    width: parent.width
                    level: 2
                    text: seleccionTitulo.text
                }
                Repeater {
                    model: equipos.childCount
                    delegate: TeamButton {
                        width: parent.width
                        container: equipos
                    }
                }
            }
        }
    }

    LoadingOverlay {
        objectName: "descargar"
        open: descargar.active
        title: tituloDescargar.text
        detail: textoCarga.text
        progress: barra.fillAmount > 0 ? barra.fillAmount : -1
    }

    MenuDialog {
        path: "canvasPrincipal/ControladorCodigoReserva/panelUnirseEquipoLleno"
        iconName: "lock"
        buttons: [{ path: "BotonAceptar", kind: "primary" }]
    }
}
