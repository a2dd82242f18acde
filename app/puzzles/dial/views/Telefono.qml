// View of "JuegoTelefono": an old red telephone. The rotary dial turns with its node, its ten
// finger holes carrying their digits, the metal finger stop at the lower right; or the keypad. The
// number dialled shows on a paper strip, what the call answers in a speech card.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/rings"

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "JuegoTelefono"
    boardSide: Math.min(width * 0.84, height * 0.48)

    OmbNode { id: rotary; path: "JuegoTelefono/Rotatorio" }
    OmbNode { id: disc; base: rotary; path: "Disco" }
    OmbNode { id: keypad; path: "JuegoTelefono/Teclado" }
    OmbNode { id: dialled; path: "JuegoTelefono/Marcado" }
    OmbNode { id: heard; path: "JuegoTelefono/Escucha" }

    // Hole d lies counter-clockwise from the stop (-60 degrees), 40 degrees and then 30 apart.
    function holeAngle(d) { return -60 + 40 + 30 * (d === 0 ? 9 : d - 1) }


    board: Item {
        anchors.fill: parent
        Rectangle {   // the telephone's body
            anchors.centerIn: parent
            width: Math.min(view.boardSide * 1.22, view.width * 0.96); height: view.boardSide * 1.18; radius: width * 0.22
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#E0463A" }
                GradientStop { position: 0.6; color: "#A61E14" }
                GradientStop { position: 1.0; color: "#6E0F09" }
            }
            border.color: "#3A0603"; border.width: 3
        }
        Item {
            anchors.fill: parent
            visible: rotary.active
            Rectangle {   // the number plate under the disc
                anchors.centerIn: parent
                width: parent.width; height: width; radius: width / 2
                color: "#F4EBD8"; border.color: "#8F7A55"; border.width: 3
            }
            Item {
                id: face
                anchors.fill: parent
                rotation: -disc.rotation
                Rectangle {   // the finger wheel
                    anchors.fill: parent; radius: width / 2
                    color: "#D9101216"
                    border.color: "#B8BEC6"; border.width: 4
                }
                Repeater {
                    model: [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]
                    Rectangle {
                        readonly property real a: -view.holeAngle(modelData) * Math.PI / 180
                        width: face.width * 0.155; height: width; radius: width / 2
                        x: face.width / 2 + face.width * 0.34 * Math.cos(a) - width / 2
                        y: face.height / 2 + face.height * 0.34 * Math.sin(a) - height / 2
                        color: "#F4EBD8"; border.color: "#6B7078"; border.width: 3
                        Text {
                            anchors.centerIn: parent
                            rotation: disc.rotation
                            text: modelData
                            color: "#1B2440"; font.family: Theme.displayFamily; font.pixelSize: parent.width * 0.5; font.weight: Font.Bold
                        }
                    }
                }
                Rectangle {   // the centre card
                    anchors.centerIn: parent
                    width: parent.width * 0.3; height: width; radius: width / 2
                    color: "#F4EBD8"; border.color: "#8F7A55"; border.width: 2
                    Text {
                        anchors.centerIn: parent; rotation: disc.rotation
                        text: "☎"; font.pixelSize: parent.width * 0.5; color: "#A61E14"
                    }
                }
            }
            Rectangle {   // the finger stop
                readonly property real a: 60 * Math.PI / 180
                width: parent.width * 0.05; height: parent.width * 0.16; radius: width / 2
                x: parent.width / 2 + parent.width * 0.46 * Math.cos(a) - width / 2
                y: parent.height / 2 + parent.height * 0.46 * Math.sin(a) - height / 2
                rotation: 60 - 90
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#F2F4F7" }
                    GradientStop { position: 1.0; color: "#7D848D" }
                }
                border.color: "#3A3F46"; border.width: 1
            }
            ToqueTablero { anchors.fill: parent; node: rotary }
        }
        Grid {   // the keypad
            anchors.centerIn: parent
            visible: keypad.active
            columns: 3; spacing: parent.width * 0.05
            Repeater {
                model: [1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0, -1]
                Item {
                    width: view.boardSide * 0.24; height: view.boardSide * 0.2
                    OmbNode { id: key; base: keypad; path: "Tecla" + modelData; optional: modelData < 0 }
                    Rectangle {
                        visible: modelData >= 0
                        anchors.fill: parent; radius: height / 2
                        color: keyArea.pressed ? "#D8D1C3" : "#F4EBD8"
                        border.color: "#8F7A55"; border.width: 2
                        Text {
                            anchors.centerIn: parent; text: modelData
                            color: "#1B2440"; font.family: Theme.displayFamily; font.pixelSize: parent.height * 0.55; font.weight: Font.Bold
                        }
                        MouseArea { id: keyArea; anchors.fill: parent; onClicked: key.click() }
                    }
                }
            }
        }
    }

    Rectangle {   // the number dialled
        anchors { horizontalCenter: parent.horizontalCenter; bottom: view.boardBox.top; bottomMargin: view.boardSide * 0.13 }
        width: view.width * 0.7; height: 48; radius: 6
        color: "#FFFDF6"; border.color: "#8F7A55"; border.width: 2
        Text {
            anchors.centerIn: parent
            text: dialled.text.length ? dialled.text : "· · ·"
            color: "#1B2440"; font.family: "monospace"; font.pixelSize: 28; font.weight: Font.Bold
            font.letterSpacing: 3
        }
    }
    Rectangle {   // what the call answers
        visible: heard.text.length > 0
        anchors { horizontalCenter: parent.horizontalCenter; top: view.boardBox.bottom; topMargin: view.boardSide * 0.12 }
        width: view.width * 0.86; height: answer.implicitHeight + 24; radius: 14
        color: "#F4E7C8"; border.color: "#B08A4C"; border.width: 2
        Text {
            id: answer
            anchors.centerIn: parent; width: parent.width - 28
            text: "“" + heard.text + "”"
            wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
            color: "#3B2412"; font.family: Theme.fontFamily; font.pixelSize: 16; font.italic: true
        }
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.04 }
        spacing: 12
        NodeButton { path: "JuegoTelefono/BotonBorrar"; width: view.width * 0.42 }
        NodeButton { path: "JuegoTelefono/BotonLlamar"; width: view.width * 0.42 }
    }
}
