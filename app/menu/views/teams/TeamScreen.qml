// The team tab: the team's name (renamed in place), its members with the captain first, and
// leaving the team; without a team, what to do to get one.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"

OmbPlaced {
    id: team

    readonly property string root: "canvasPrincipal/controladorMenuEquipos/"

    OmbNode { id: pantalla; path: "canvasPrincipal/controladorMenuEquipos" }
    OmbNode { id: titulo; base: pantalla; path: "Titulo" }
    OmbNode { id: sinEquipo; base: pantalla; path: "SinEquipo" }
    OmbNode { id: sinEquipoTexto; base: sinEquipo; path: "Texto" }
    OmbNode { id: miEquipo; base: pantalla; path: "panelMiEquipo" }
    OmbNode { id: etiquetaNombre; base: miEquipo; path: "EtiquetaNombre" }
    OmbNode { id: nombre; base: miEquipo; path: "inputNombreEquipo" }
    OmbNode { id: editar; base: miEquipo; path: "BotonEditarNombre" }
    OmbNode { id: renombrar; base: miEquipo; path: "panelEditarNombreEquipo" }
    OmbNode { id: etiquetaMiembros; base: miEquipo; path: "EtiquetaMiembros" }
    OmbNode { id: contenedor; base: miEquipo; path: "Jugadores/contenedorJugadoresEquipo" }
    OmbNode { id: cargando; base: pantalla; path: "loadingTeamMembers" }

    node: pantalla

    ScreenSheet {
        anchors.fill: parent
        title: titulo.text

        // No team: the team panel, when shown, covers this message.
        Card {
            width: parent.width
            visible: sinEquipo.active && !miEquipo.active
            padding: Theme.xl
            Column {
                width: parent.width
                spacing: Theme.lg
                Rectangle {
                    width: 72
                    height: 72
                    radius: 36
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: Theme.accentSoft
                    Icon { anchors.centerIn: parent; name: "team"; size: 38; stroke: 2.4 }
                }
                BodyText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: sinEquipoTexto.text
                    font.weight: Theme.weightBold
                }
            }
        }

        Card {
            objectName: "miEquipo"
            width: parent.width
            visible: miEquipo.active
            padding: Theme.lg + 4
            Column {
                width: parent.width
                spacing: Theme.md

                Caption { text: etiquetaNombre.text; strong: true }
                Row {
                    width: parent.width
                    spacing: Theme.sm
                    FormField {
                        id: nameField
                        width: parent.width - (editButton.visible ? editButton.width + parent.spacing : 0)
                        node: nombre
                        iconName: "team"
                    }
                    IconButton {
                        id: editButton
                        objectName: "editarNombre"
                        node: editar
                        kind: "accent"
                        iconName: "edit"
                        diameter: Theme.fieldHeight
                        visible: editar.active && !renombrar.active
                    }
                }
                Row {
                    width: parent.width
                    spacing: Theme.md
                    visible: renombrar.active
                    NodeButton {
                        width: (parent.width - parent.spacing) / 2
                        base: miEquipo
                        path: "panelEditarNombreEquipo/BotonCancelar"
                        kind: "secondary"
                        compact: true
                    }
                    NodeButton {
                        width: (parent.width - parent.spacing) / 2
                        base: miEquipo
                        path: "panelEditarNombreEquipo/BotonGuardar"
                        kind: "primary"
                        compact: true
                        iconName: "check"
                    }
                }

                Item { width: 1; height: Theme.xs }
                Row {
                    spacing: Theme.sm
                    Heading {
                        level: 3
                        text: etiquetaMiembros.text
                        wrapMode: Text.NoWrap
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Rectangle {
                        visible: members.count > 0
                        width: Math.max(28, countText.implicitWidth + 14)
                        height: 28
                        radius: 14
                        color: Theme.night
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: members.count
                            color: Theme.inkOnNight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.captionSize
                            font.weight: Theme.weightHeavy
                        }
                    }
                }
                Column {
                    width: parent.width
                    spacing: Theme.sm
                    Repeater {
                        id: members
                        model: contenedor.childCount
                        delegate: MemberRow {
                            width: parent.width
                            container: contenedor
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: 72
                    visible: cargando.active
                    Spinner { anchors.centerIn: parent; size: 48 }
                }
            }
        }

        NodeButton {
            objectName: "abandonar"
            width: parent.width
            visible: miEquipo.active && buttonNode.active
            base: miEquipo
            path: "botAbandonar"
            kind: "danger"
            iconName: "logout"
        }
    }
}
