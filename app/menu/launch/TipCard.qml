// A tip of the countdown: its picture when it has one and its text, on the tip's own colour.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: card

    property OmbNode node: null

    OmbNode { id: picture; base: card.node; path: "consejoImagen" }
    OmbNode { id: tipText; base: card.node; path: "consejoTexto" }

    readonly property bool light: color.hslLightness > 0.62

    visible: node !== null && node.active
    radius: Theme.radiusLg
    color: node && node.color.a > 0 ? node.color : Theme.nightRaised
    implicitHeight: column.implicitHeight + 2 * Theme.xl

    Column {
        id: column
        x: Theme.xl
        y: Theme.xl
        width: parent.width - 2 * Theme.xl
        spacing: Theme.md
        Row {
            spacing: Theme.sm
            Icon { name: "info"; size: 20; color: card.light ? Theme.ink : Theme.inkOnNight }
        }
        RoundedImage {
            visible: picture.active && picture.sprite.toString() !== ""
            width: parent.width
            height: visible ? width * 0.5 : 0
            source: picture.sprite
        }
        Text {
            width: parent.width
            text: tipText.text
            wrapMode: Text.WordWrap
            color: card.light ? Theme.ink : Theme.inkOnNight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headlineSize - 2
            font.weight: Theme.weightBold
            lineHeight: 1.15
        }
    }
}
