// A card's library: one entry per item in the backend's order, every second one darker: title,
// the cut text or "see more", and on the right the map button (a place) or the entry's picture.
// Tapping the entry opens it whole (or its link).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

ResultsFrame {
    id: library

    required property OmbNode cardNode

    OmbNode { id: own; base: library.cardNode; path: "panelBiblioteca" }
    OmbNode { id: list; base: own; path: "panelLista" }
    OmbNode { id: entries; base: list; path: "contenedor" }

    panel: own
    iconName: "book"

    Flickable {
        objectName: "libraryList"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        visible: list.active

        Column {
            id: column
            width: parent.width
            spacing: Theme.sm
            Repeater {
                model: entries.childCount
                delegate: Rectangle {
                    id: entry
                    required property int index
                    OmbNode { id: node; base: entries; childIndex: entry.index; optional: true }
                    OmbNode { id: open; base: node; path: "botonVer"; optional: true }
                    OmbNode { id: title; base: node; path: "txtTitulo"; optional: true }
                    OmbNode { id: text; base: node; path: "txtDato"; optional: true }
                    OmbNode { id: map; base: node; path: "botMapa"; optional: true }
                    OmbNode { id: picture; base: node; path: "objImagen"; optional: true }

                    width: column.width
                    height: Math.max(88, texts.implicitHeight + 2 * Theme.md)
                    visible: node.active
                    radius: Theme.radiusMd
                    color: Qt.tint(Theme.surface, node.color)
                    border.width: 1
                    border.color: Theme.line

                    MouseArea {
                        anchors.fill: parent
                        onClicked: open.click()
                    }
                    Column {
                        id: texts
                        x: Theme.md
                        width: parent.width - 2 * Theme.md - side.width - Theme.md
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Theme.xs
                        Text {
                            width: parent.width
                            text: title.text
                            color: Theme.ink
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.bodySize
                            font.weight: Theme.weightHeavy
                        }
                        Text {
                            width: parent.width
                            text: text.text
                            color: Theme.inkSoft
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.captionSize + 1
                            font.weight: Theme.weightMedium
                        }
                    }
                    Item {
                        id: side
                        width: 60
                        height: 60
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.md
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle {
                            anchors.fill: parent
                            radius: 30
                            visible: map.active
                            color: Theme.night
                            Icon { anchors.centerIn: parent; name: "map"; size: 28; color: Theme.inkOnNight }
                            MouseArea { anchors.fill: parent; onClicked: map.click() }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: Theme.radiusSm
                            visible: picture.active
                            color: Theme.accentSoft
                            clip: true
                            Icon {
                                anchors.centerIn: parent
                                visible: pic.status !== Image.Ready
                                name: "book"
                                size: 28
                                color: Theme.ink
                            }
                            Image {
                                id: pic
                                anchors.fill: parent
                                source: picture.sprite
                                fillMode: Image.PreserveAspectCrop
                                visible: status === Image.Ready
                            }
                        }
                    }
                }
            }
        }
    }
}
