// The support sheet of the header's button: the links, each a large row, and the close button.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: support

    readonly property var links: [
        { path: "BotonWeb", icon: "globe" },
        { path: "BotonMapa", icon: "map" },
        { path: "BotonLlamada", icon: "phone" },
        { path: "BotonWhatsApp", icon: "chat" },
        { path: "BotonPreguntasFrecuentes", icon: "info" },
        { path: "BotonTerminos", icon: "document" },
        { path: "BotonPoliticas", icon: "shield" }
    ]

    OmbNode { id: hoja; path: "canvasPrincipal/panelSoporte" }
    OmbNode { id: titulo; base: hoja; path: "Titulo" }
    OmbNode { id: cerrar; base: hoja; path: "BotonCerrar" }

    objectName: "support"
    anchors.fill: parent
    visible: hoja.active
    z: 900

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {  // a tap beside the sheet is its close button
            anchors.fill: parent
            onClicked: cerrar.click()
        }
    }
    Rectangle {
        id: sheet
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.min(parent.height - 48, content.implicitHeight + Theme.xl + Theme.xl)
        radius: Theme.radiusLg + 4
        color: Theme.page
        Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
        MouseArea { anchors.fill: parent }  // taps on the sheet stay on it

        Rectangle {  // the grip
            width: 44
            height: 5
            radius: 3
            y: Theme.sm + 2
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.line
        }
        Column {
            id: content
            x: Theme.pageMargin
            y: Theme.xl
            width: parent.width - 2 * Theme.pageMargin
            spacing: Theme.sm + 2
            Heading {
                width: parent.width
                level: 2
                text: titulo.text
                bottomPadding: Theme.xs
            }
            Repeater {
                model: support.links
                delegate: LinkRow {
                    required property var modelData
                    width: parent.width
                    base: hoja
                    path: modelData.path
                    iconName: modelData.icon
                }
            }
            Item { width: 1; height: Theme.xs }
            NodeButton {
                width: parent.width
                base: hoja
                path: "BotonCerrar"
                kind: "dark"
            }
        }
    }
}
