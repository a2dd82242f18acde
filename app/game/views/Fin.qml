// The end screen: the adventure's result for this team, the teams' final times (numbered once
// every started team has finished), the waiting notice, the discount, the souvenir photo and the
// way back to the menu, with the rating request over it when asked.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/menu/common"

Rectangle {
    id: screen

    OmbNode { id: root; path: "ControladorFin" }
    OmbNode { id: title; base: root; path: "Titulo" }
    OmbNode { id: result; base: root; path: "TxtResultado" }
    OmbNode { id: table; base: root; path: "Tabla" }
    OmbNode { id: waiting; base: root; path: "PanelAvisoEsperar" }
    OmbNode { id: waitingText; base: waiting; path: "Texto" }
    OmbNode { id: discount; base: root; path: "PanelCodigoDescuento" }
    OmbNode { id: discountText; base: discount; path: "Texto" }
    OmbNode { id: rate; base: root; path: "PanelValorarApp" }
    OmbNode { id: rateTitle; base: rate; path: "Titulo" }

    anchors.fill: parent
    color: Theme.page

    ScreenBackground { headerHeight: header.y + header.height + Theme.xl }

    Column {
        id: header
        y: Theme.xxl * 2
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.sm
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "trophy"
            size: 44
            color: Theme.warning
        }
        Heading {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            level: 1
            onNight: true
            wrapMode: Text.WordWrap
            text: title.text
        }
        BodyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            onNight: true
            visible: text !== ""
            wrapMode: Text.WordWrap
            text: result.text
        }
    }

    // Between the header and the buttons; scrolls when the rows, the waiting notice and the
    // discount do not fit a short screen.
    Flickable {
        anchors.top: header.bottom
        anchors.topMargin: Theme.xl * 1.5
        anchors.bottom: buttons.top
        anchors.bottomMargin: Theme.md
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        contentHeight: content.implicitHeight
        interactive: contentHeight > height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            spacing: Theme.md

            Card {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: Theme.sm
                    Repeater {
                        model: 4
                        delegate: Rectangle {
                            id: row
                            required property int index
                            OmbNode { id: slot; base: table; path: "Fila" + (row.index + 1) }
                            OmbNode { id: position; base: slot; path: "Posicion" }
                            OmbNode { id: name; base: slot; path: "Nombre" }
                            OmbNode { id: time; base: slot; path: "Tiempo" }
                            readonly property bool mine: time.textColor.r > 0.9 || time.textColor.g > time.textColor.r + 0.1
                            visible: slot.active
                            width: parent.width
                            height: 56
                            radius: Theme.radiusSm
                            color: mine ? Theme.accentSoft : Theme.surfaceSunken
                            Rectangle {
                                id: medal
                                x: Theme.md
                                anchors.verticalCenter: parent.verticalCenter
                                width: 36
                                height: 36
                                radius: 18
                                color: position.text === "1" ? "#E8B923" : position.text === "2" ? "#B8BEC8"
                                     : position.text === "3" ? "#CD8445" : Theme.night
                                Text {
                                    anchors.centerIn: parent
                                    text: position.text !== "" ? position.text : "…"
                                    color: position.text === "" || position.text === "4" ? Theme.inkOnNight : Theme.ink
                                    font.family: Theme.displayFamily
                                    font.pixelSize: 20
                                    font.weight: Theme.weightHeavy
                                }
                            }
                            Text {
                                anchors.left: medal.right
                                anchors.leftMargin: Theme.md
                                anchors.right: timeText.left
                                anchors.verticalCenter: parent.verticalCenter
                                text: name.text
                                elide: Text.ElideRight
                                color: Theme.ink
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySize
                                font.weight: Theme.weightBold
                            }
                            Text {
                                id: timeText
                                anchors.right: parent.right
                                anchors.rightMargin: Theme.md
                                anchors.verticalCenter: parent.verticalCenter
                                text: time.text
                                color: time.textColor.r > 0.9 && time.textColor.g < 0.1 ? Theme.danger : time.textColor
                                font.family: Theme.displayFamily
                                font.pixelSize: 24
                                font.weight: Theme.weightHeavy
                            }
                        }
                    }
                }
            }

            Rectangle {
                visible: waiting.active
                width: parent.width
                height: waitColumn.implicitHeight + 2 * Theme.lg
                radius: Theme.radiusMd
                color: Theme.accentSoft
                Column {
                    id: waitColumn
                    anchors.centerIn: parent
                    width: parent.width - 2 * Theme.lg
                    spacing: Theme.sm
                    BodyText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: waitingText.text
                    }
                    NodeButton { width: parent.width; base: waiting; path: "BotonActualizar" }
                }
            }

            Rectangle {
                visible: discount.active
                width: parent.width
                height: discountLabel.implicitHeight + 2 * Theme.lg
                radius: Theme.radiusMd
                color: Theme.successSoft
                border.color: Theme.success
                border.width: Theme.border
                BodyText {
                    id: discountLabel
                    anchors.centerIn: parent
                    width: parent.width - 2 * Theme.lg
                    horizontalAlignment: Text.AlignHCenter
                    text: discountText.text
                }
            }
        }

    }

    Column {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.xl
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.md
        NodeButton { width: parent.width; base: root; path: "BotonFotoRecuerdo" }
        NodeButton { width: parent.width; base: root; path: "BotonMenu" }
    }

    Rectangle {
        anchors.fill: parent
        visible: rate.active
        color: Theme.scrim
        Card {
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.pageMargin
            Column {
                width: parent.width
                spacing: Theme.md
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Theme.xs
                    Repeater { model: 5; delegate: Icon { name: "star"; size: 32; color: Theme.warning } }
                }
                Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: rateTitle.text }
                NodeButton { width: parent.width; base: rate; path: "BotonValorar" }
                NodeButton { width: parent.width; base: rate; path: "BotonMenu" }
            }
        }
    }
}
