// The city list over the menu: every city the backend lists, the chosen one marked, the cities
// not playable yet shown locked; accept or close below.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: picker

    OmbNode { id: panel; path: "canvasPrincipal/ListaCiudades/PanelSelecionarCiudad" }
    OmbNode { id: card; base: panel; path: "Tarjeta" }
    OmbNode { id: title; base: card; path: "Titulo" }
    OmbNode { id: scroll; base: card; path: "scrollRect" }
    OmbNode { id: content; base: scroll; path: "content" }
    OmbNode { id: accept; base: card; path: "botonAceptarCiudad" }
    OmbNode { id: close; base: card; path: "botonCerrarCiudad" }

    anchors.fill: parent
    visible: panel.active

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        TapHandler {}
    }

    Rectangle {
        id: sheet
        objectName: "citySheet"
        width: parent.width
        height: Math.min(parent.height * 0.82, column.implicitHeight + Theme.xl + Theme.lg)
        anchors.bottom: parent.bottom
        radius: Theme.radiusLg + 8
        color: Theme.surface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Column {
            id: column
            x: Theme.pageMargin
            y: Theme.md
            width: parent.width - 2 * Theme.pageMargin
            spacing: Theme.md

            Rectangle {
                width: 44
                height: 5
                radius: 3
                color: Theme.line
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Row {
                spacing: Theme.md
                Rectangle {
                    width: 44
                    height: 44
                    radius: 22
                    color: Theme.accentSoft
                    anchors.verticalCenter: parent.verticalCenter
                    Icon { anchors.centerIn: parent; name: "map"; size: 24; color: Theme.ink }
                }
                Heading {
                    width: column.width - 44 - Theme.md
                    level: 2
                    text: title.text
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Flickable {
                id: list
                objectName: "cityList"
                width: parent.width
                height: Math.min(rows.implicitHeight, picker.height * 0.82 - 260)
                contentWidth: width
                contentHeight: rows.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                visible: scroll.active
                readonly property real range: Math.max(0, contentHeight - height)
                contentY: (1 - scroll.normalizedPosition) * range
                onMovementEnded: scroll.scrollTo(range > 0 ? 1 - contentY / range : 1)

                Column {
                    id: rows
                    width: list.width
                    spacing: Theme.sm
                    Repeater {
                        model: content.childCount
                        delegate: T.AbstractButton {
                            id: row
                            required property int index
                            OmbNode { id: cityNode; base: content; childIndex: row.index; optional: true }
                            OmbNode { id: cityLabel; base: cityNode; path: "Texto"; optional: true }
                            readonly property bool chosen: cityNode.style === "citySelected"

                            objectName: "city" + index
                            width: rows.width
                            height: 64
                            visible: cityNode.active
                            enabled: cityNode.interactable
                            focusPolicy: Qt.StrongFocus
                            onClicked: cityNode.click()

                            background: Rectangle {
                                radius: Theme.radiusMd
                                color: row.chosen ? Theme.accentSoft : !row.enabled ? Theme.page
                                     : row.down ? Theme.surfaceSunken : Theme.surface
                                border.width: row.chosen || row.visualFocus ? 3 : 2
                                border.color: row.chosen ? Theme.accent : row.visualFocus ? Theme.focus : Theme.line
                            }
                            contentItem: Item {
                                Rectangle {
                                    id: disc
                                    x: Theme.md
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 40
                                    height: 40
                                    radius: 20
                                    color: row.chosen ? Theme.accent : row.enabled ? Theme.night : Theme.disabled
                                    Icon {
                                        anchors.centerIn: parent
                                        name: row.enabled ? "pin" : "lock"
                                        size: 22
                                        stroke: 2.4
                                        color: row.chosen ? Theme.ink : Theme.inkOnNight
                                    }
                                }
                                Text {
                                    anchors.left: disc.right
                                    anchors.leftMargin: Theme.md
                                    anchors.right: mark.left
                                    anchors.rightMargin: Theme.sm
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: cityLabel.text
                                    color: row.enabled ? Theme.ink : Theme.inkDisabled
                                    elide: Text.ElideRight
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Theme.captionSize + 1
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.bodySize + 1
                                    font.weight: row.chosen ? Theme.weightHeavy : Theme.weightBold
                                }
                                Rectangle {
                                    id: mark
                                    anchors.right: parent.right
                                    anchors.rightMargin: Theme.md + 2
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 28
                                    height: 28
                                    radius: 14
                                    visible: row.enabled
                                    color: row.chosen ? Theme.accent : "transparent"
                                    border.width: row.chosen ? 0 : 2
                                    border.color: Theme.lineStrong
                                    Icon {
                                        anchors.centerIn: parent
                                        visible: row.chosen
                                        name: "check"
                                        size: 18
                                        stroke: 3.2
                                        color: Theme.ink
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: Theme.md
                NodeButton {
                    width: (parent.width - Theme.md) * 0.42
                    node: close
                    kind: "secondary"
                }
                NodeButton {
                    objectName: "acceptCity"
                    width: (parent.width - Theme.md) * 0.58
                    node: accept
                    iconName: "check"
                }
            }
        }
    }
}
