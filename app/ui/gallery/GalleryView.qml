// View of the "UiGallery" scene: every shared component bound to the scene's nodes.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: view

    OmbNode { id: titulo; path: "Canvas/Cabecera/Titulo" }
    OmbNode { id: subtitulo; path: "Canvas/Cabecera/Subtitulo" }
    OmbNode { id: contenido; path: "Canvas/Contenido" }
    OmbNode { id: tarjeta; path: "Canvas/Contenido/Tarjeta" }
    OmbNode { id: tarjetaImagen; base: tarjeta; path: "Imagen" }
    OmbNode { id: tarjetaTitulo; base: tarjeta; path: "Titulo" }
    OmbNode { id: tarjetaTexto; base: tarjeta; path: "Texto" }
    OmbNode { id: duracion; base: tarjeta; path: "Duracion" }
    OmbNode { id: distancia; base: tarjeta; path: "Distancia" }
    OmbNode { id: progreso; base: tarjeta; path: "Progreso" }
    OmbNode { id: progresoTexto; base: tarjeta; path: "ProgresoTexto" }
    OmbNode { id: puntos; base: tarjeta; path: "Puntos" }
    OmbNode { id: formulario; path: "Canvas/Contenido/Formulario" }
    OmbNode { id: usuario; base: formulario; path: "Usuario" }
    OmbNode { id: password; base: formulario; path: "Password" }
    OmbNode { id: idioma; base: formulario; path: "Idioma" }
    OmbNode { id: recordar; base: formulario; path: "Recordar" }
    OmbNode { id: condiciones; base: formulario; path: "Condiciones" }
    OmbNode { id: volumen; base: formulario; path: "Volumen" }
    OmbNode { id: entrar; path: "Canvas/Contenido/Entrar" }
    OmbNode { id: equipos; path: "Canvas/Contenido/Equipos" }
    OmbNode { id: colores; path: "Canvas/Contenido/Colores" }
    OmbNode { id: botonera; path: "Canvas/Botonera" }
    OmbNode { id: cartel; path: "Canvas/Cartel" }
    OmbNode { id: cartelTitulo; base: cartel; path: "Titulo" }
    OmbNode { id: cartelTexto; base: cartel; path: "Texto" }
    OmbNode { id: cartelImagen; base: cartel; path: "Imagen" }
    OmbNode { id: cartelCerrar; base: cartel; path: "Cerrar" }
    OmbNode { id: cargando; path: "Canvas/Cargando" }
    OmbNode { id: cargandoTitulo; base: cargando; path: "Titulo" }
    OmbNode { id: cargandoTexto; base: cargando; path: "Texto" }
    OmbNode { id: cargandoProgreso; base: cargando; path: "Progreso" }

    ScreenBackground { headerHeight: 236 }

    TopBar {
        id: top
        x: Theme.pageMargin
        y: Theme.md
        width: parent.width - 2 * Theme.pageMargin
        title: titulo.text
        subtitle: subtitulo.text
        actionIcon: "info"
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.top: top.bottom
        anchors.bottom: tabs.top
        anchors.left: parent.left
        anchors.right: parent.right
        contentWidth: width
        contentHeight: column.height + Theme.xxl + Theme.xl
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        visible: contenido.active
        readonly property real range: Math.max(0, contentHeight - height)
        contentY: (1 - contenido.normalizedPosition) * range
        onMovementEnded: contenido.scrollTo(range > 0 ? 1 - contentY / range : 1)

        Column {
            id: column
            x: Theme.pageMargin
            y: Theme.sm
            width: scroller.width - 2 * Theme.pageMargin
            spacing: Theme.lg

            Card {
                width: parent.width
                padding: Theme.sm
                visible: tarjeta.active
                Column {
                    width: parent.width
                    spacing: Theme.md
                    RoundedImage {
                        width: parent.width
                        height: Math.round(width * 0.5)
                        source: tarjetaImagen.sprite
                        radius: Theme.radiusMd
                    }
                    Column {
                        width: parent.width
                        leftPadding: Theme.sm
                        rightPadding: Theme.sm
                        bottomPadding: Theme.sm
                        spacing: Theme.sm
                        Row {
                            spacing: Theme.sm
                            Repeater {
                                model: [{ icon: "clock", node: duracion }, { icon: "pin", node: distancia }]
                                delegate: Rectangle {
                                    required property var modelData
                                    height: 30
                                    width: pill.implicitWidth + 2 * Theme.md
                                    radius: 15
                                    color: Theme.accentSoft
                                    Row {
                                        id: pill
                                        anchors.centerIn: parent
                                        spacing: Theme.xs
                                        Icon { name: modelData.icon; size: 16; stroke: 2.6; anchors.verticalCenter: parent.verticalCenter }
                                        Caption { text: modelData.node.text; strong: true; color: Theme.ink; anchors.verticalCenter: parent.verticalCenter }
                                    }
                                }
                            }
                        }
                        Heading {
                            width: parent.width - 2 * Theme.sm
                            level: 3
                            text: tarjetaTitulo.text
                        }
                        BodyText {
                            width: parent.width - 2 * Theme.sm
                            soft: true
                            text: tarjetaTexto.text
                        }
                        FillBar {
                            objectName: "progreso"
                            width: parent.width - 2 * Theme.sm
                            label: progresoTexto.text
                            value: progreso.fillAmount
                            fillColor: progreso.color
                        }
                        Item {
                            width: parent.width - 2 * Theme.sm
                            height: dots.height + Theme.sm
                            PageDots {
                                id: dots
                                node: puntos
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom
                            }
                        }
                    }
                }
            }

            Card {
                width: parent.width
                padding: Theme.lg + 2
                visible: formulario.active
                Column {
                    width: parent.width
                    spacing: Theme.lg
                    Heading { level: 3; text: "Tu cuenta" }
                    FormField {
                        objectName: "usuario"
                        width: parent.width
                        node: usuario
                        label: "Usuario"
                        iconName: "user"
                    }
                    FormField {
                        width: parent.width
                        node: password
                        label: "Contraseña"
                        iconName: "lock"
                    }
                    Column {
                        width: parent.width
                        spacing: Theme.xs + 2
                        Caption { text: "Idioma"; strong: true }
                        PictureDropdown {
                            width: parent.width
                            node: idioma
                        }
                    }
                    ToggleSwitch {
                        width: parent.width
                        node: recordar
                        text: recordar.text
                    }
                    CheckRow {
                        width: parent.width
                        node: condiciones
                        text: condiciones.text
                    }
                    Column {
                        width: parent.width
                        spacing: 0
                        Caption { text: volumen.text + " · " + Math.round(volumen.value); strong: true }
                        ValueSlider {
                            width: parent.width
                            node: volumen
                        }
                    }
                }
            }

            PrimaryButton {
                objectName: "entrar"
                width: parent.width
                node: entrar
                iconName: "play"
            }
            SecondaryButton {
                width: parent.width
                node: equipos
                iconName: "compass"
            }

            Card {
                width: parent.width
                visible: colores.active
                Column {
                    width: parent.width
                    spacing: Theme.md
                    Heading { level: 3; text: "Equipos de la partida" }
                    Flow {
                        width: parent.width
                        spacing: Theme.sm
                        Repeater {
                            model: colores.childCount
                            delegate: TeamChip {
                                id: chip
                                required property int index
                                OmbNode { id: team; base: colores; childIndex: chip.index }
                                team: team.style
                                label: team.text
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        id: tabs
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.tabBarHeight + 8
        visible: botonera.active

        Rectangle {
            anchors.fill: parent
            color: Theme.night
            radius: Theme.radiusLg
            Rectangle { width: parent.width; height: parent.radius; y: parent.height - height; color: parent.color }
        }
        Repeater {
            // Children 1 to 5 of the bar are the tabs (child 0 is the highlight).
            model: Math.max(0, botonera.childCount - 1)
            delegate: OmbPlaced {
                id: placed
                required property int index
                node: tabNode
                OmbNode { id: tabNode; base: botonera; childIndex: placed.index + 1 }
                OmbNode { id: tabLabel; base: tabNode; path: "Texto" }
                OmbNode { id: tabBadge; base: tabNode; path: "Notif" }
                TabItem {
                    objectName: "tab" + placed.index
                    anchors.fill: parent
                    node: tabNode
                    iconName: tabNode.style !== "" ? tabNode.style : "star"
                    label: tabLabel.text
                    selected: tabLabel.active
                    badge: tabBadge.active
                }
            }
        }
    }

    Modal {
        objectName: "cartel"
        open: cartel.active
        MessageCard {
            objectName: "message"
            title: cartelTitulo.text
            body: cartelTexto.text
            picture: cartelImagen.sprite
            closable: cartelCerrar.active
            onCloseClicked: cartelCerrar.click()
        }
    }

    LoadingOverlay {
        open: cargando.active
        title: cargandoTitulo.text
        detail: cargandoTexto.text
        progress: cargandoProgreso.fillAmount
    }
}
