// The frequently asked questions over the menu: a dark title band, one card per question that
// opens to show its answer, and the close button.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Rectangle {
    id: screen

    OmbNode { id: own; path: "canvasPrincipal/PreguntasFrecuentes" }
    OmbNode { id: title; base: own; path: "Titulo" }
    OmbNode { id: scroll; base: own; path: "scrollRect" }
    OmbNode { id: entries; base: scroll; path: "contenedor" }
    OmbNode { id: spinner; base: own; path: "spinnerLoading" }

    objectName: "questions"
    anchors.fill: parent
    visible: own.active
    color: Theme.page
    MouseArea { anchors.fill: parent }  // nothing under it takes presses

    Rectangle {
        id: band
        width: parent.width
        height: 132
        color: Theme.night
        Rectangle {
            id: disc
            x: Theme.pageMargin
            y: 52
            width: 52
            height: 52
            radius: 26
            color: Theme.accent
            Icon { anchors.centerIn: parent; name: "info"; size: 28; color: Theme.ink }
        }
        Text {
            anchors.left: disc.right
            anchors.leftMargin: Theme.md
            anchors.right: parent.right
            anchors.rightMargin: Theme.pageMargin
            anchors.verticalCenter: disc.verticalCenter
            text: title.text
            color: Theme.inkOnNight
            wrapMode: Text.WordWrap
            font.family: Theme.displayFamily
            font.pixelSize: Theme.titleSize
            font.weight: Theme.weightHeavy
        }
    }

    Flickable {
        objectName: "questionList"
        anchors.top: band.bottom
        anchors.topMargin: Theme.lg
        anchors.bottom: close.top
        anchors.bottomMargin: Theme.md
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width
            spacing: Theme.md
            Repeater {
                model: entries.childCount
                delegate: Rectangle {
                    id: entry
                    required property int index
                    OmbNode { id: node; base: entries; childIndex: entry.index; optional: true }
                    OmbNode { id: closed; base: node; path: "HeaderExpandir"; optional: true }
                    OmbNode { id: opened; base: node; path: "HeaderEncoger"; optional: true }
                    OmbNode { id: question; base: closed; path: "Pregunta"; optional: true }
                    OmbNode { id: answer; base: node; path: "Respuesta"; optional: true }

                    width: column.width
                    height: inner.implicitHeight + 2 * Theme.lg
                    visible: node.active
                    radius: Theme.radiusMd
                    color: Theme.surface
                    border.width: opened.active ? 2 : 1
                    border.color: opened.active ? Theme.accent : Theme.line

                    MouseArea {
                        anchors.fill: parent
                        onClicked: opened.active ? opened.click() : closed.click()
                    }
                    Column {
                        id: inner
                        x: Theme.lg
                        y: Theme.lg
                        width: parent.width - 2 * Theme.lg
                        spacing: Theme.sm
                        Item {
                            width: parent.width
                            height: Math.max(q.implicitHeight, 28)
                            Text {
                                id: q
                                width: parent.width - 40
                                text: question.text
                                color: Theme.ink
                                wrapMode: Text.WordWrap
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySize
                                font.weight: Theme.weightHeavy
                            }
                            Rectangle {
                                anchors.right: parent.right
                                width: 28
                                height: 28
                                radius: 14
                                color: opened.active ? Theme.accent : Theme.surfaceSunken
                                Icon {
                                    anchors.centerIn: parent
                                    name: "chevronDown"
                                    size: 18
                                    stroke: 2.8
                                    color: Theme.ink
                                    rotation: opened.active ? 180 : 0
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            visible: answer.active
                            text: answer.text
                            color: Theme.inkSoft
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySize - 1
                            font.weight: Theme.weightMedium
                            lineHeight: 1.15
                        }
                    }
                }
            }
        }
    }
    Spinner { anchors.centerIn: parent; size: 56; visible: spinner.active }

    NodeButton {
        id: close
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.xl
        base: own
        path: "botonCerrar"
        kind: "dark"
    }
}
