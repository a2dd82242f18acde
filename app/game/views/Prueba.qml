// The trial screen's layer over the game screen: the street phase's progress, one mark per clue
// shown and the found street, in a strip above the map row.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: layer

    OmbNode { id: root; path: "ControladorPrueba" }
    OmbNode { id: strip; base: root; path: "PanelPistas" }
    OmbNode { id: street; base: strip; path: "CalleEncontrada" }

    anchors.fill: parent

    Card {
        visible: strip.active
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 132
        Row {
            spacing: Theme.md
            Repeater {
                model: ["Pista1", "Pista2", "Pista3"]
                delegate: Rectangle {
                    required property string modelData
                    required property int index
                    OmbNode { id: clue; base: strip; path: modelData }
                    width: 44
                    height: 44
                    radius: width / 2
                    color: clue.activeSelf ? Theme.accent : Theme.surfaceSunken
                    border.width: Theme.border
                    border.color: clue.activeSelf ? Theme.accentPressed : Theme.line
                    Text {
                        anchors.centerIn: parent
                        text: String(index + 1)
                        color: clue.activeSelf ? Theme.ink : Theme.inkMuted
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.headlineSize
                        font.weight: Theme.weightBold
                    }
                }
            }
            Rectangle {
                width: 44
                height: 44
                radius: width / 2
                color: street.activeSelf ? Theme.success : Theme.surfaceSunken
                Icon {
                    anchors.centerIn: parent
                    name: "check"
                    color: street.activeSelf ? "#FFFFFF" : Theme.inkMuted
                }
            }
        }
    }
}
