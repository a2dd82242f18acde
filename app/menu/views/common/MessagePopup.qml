// A message popup (CrearCartelAviso) or explanation popup made at run time: title, body, picture
// and the close button, which popups that close by themselves do not offer.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Modal {
    id: message

    required property OmbNode popup

    OmbNode { id: titulo; base: message.popup; path: "Titulo"; optional: true }
    OmbNode { id: texto; base: message.popup; path: "Texto"; optional: true }
    OmbNode { id: imagen; base: message.popup; path: "Imagen"; optional: true }
    OmbNode { id: cerrar; base: message.popup; path: "BotonCerrar"; optional: true }
    OmbNode { id: cerrarTexto; base: cerrar; path: "Texto"; optional: true }

    objectName: "message:" + popup.name
    open: popup.active
    contentWidth: Math.min(width - 2 * Theme.pageMargin, 380)

    Card {
        width: parent.width
        padding: 0
        radius: Theme.radiusLg
        Column {
            width: parent.width
            topPadding: Theme.xl
            bottomPadding: Theme.xl
            spacing: Theme.md

            Item {
                width: parent.width
                height: imagen.found && imagen.sprite.toString() !== "" ? 160 : 0
                visible: height > 0
                RoundedImage {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.lg
                    anchors.rightMargin: Theme.lg
                    radius: Theme.radiusMd
                    source: imagen.sprite
                    fillMode: Image.PreserveAspectFit
                }
            }
            Rectangle {
                visible: !imagen.found
                width: 56
                height: 56
                radius: 28
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.accentSoft
                Icon { anchors.centerIn: parent; name: "info"; size: 30; stroke: 2.4 }
            }
            Text {
                x: Theme.xl
                width: parent.width - 2 * Theme.xl
                visible: titulo.active && text !== ""
                text: titulo.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headlineSize
                font.weight: Theme.weightHeavy
                lineHeight: 1.1
            }
            BodyText {
                x: Theme.xl
                width: parent.width - 2 * Theme.xl
                visible: texto.active && text !== ""
                text: texto.text
                soft: true
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: Theme.xs; visible: cerrar.active }
            PrimaryButton {
                objectName: "cerrar"
                x: Theme.xl
                width: parent.width - 2 * Theme.xl
                node: cerrar
                text: cerrarTexto.text
            }
        }
    }
}
