// View of "JuegoCajaFuerte": a steel safe door with rivets, a black dial numbered 0 to 99 that
// turns with its node, the red mark on top, the number under it and the numbers entered.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/rings"

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "JuegoCajaFuerte"
    boardSide: Math.min(width * 0.8, height * 0.46)

    OmbNode { id: board; path: "JuegoCajaFuerte/Tablero" }
    OmbNode { id: wheel; base: board; path: "Rueda" }
    OmbNode { id: rivets; path: "JuegoCajaFuerte/Remaches" }
    OmbNode { id: number; path: "JuegoCajaFuerte/Numero" }
    OmbNode { id: combination; path: "JuegoCajaFuerte/Combinacion" }
    OmbNode { id: opened; path: "JuegoCajaFuerte/Resuelto" }


    board: Item {
        anchors.fill: parent
        Rectangle {   // the door, behind the board
            anchors.centerIn: parent
            width: Math.min(view.boardSide * 1.3, view.width * 0.96); height: width; radius: 18
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#9AA3AD" }
                GradientStop { position: 0.5; color: "#6C7580" }
                GradientStop { position: 1.0; color: "#3E454E" }
            }
            border.color: "#23282E"; border.width: 4
            Repeater {
                model: rivets.childCount
                Rectangle {
                    OmbNode { id: rivet; base: rivets; childIndex: index }
                    width: 9; height: 9; radius: 4.5
                    x: parent.width / 2 + rivet.offsetMin.x / 50 * parent.width * 0.46 - 4.5
                    y: parent.height / 2 - rivet.offsetMin.y / 50 * parent.height * 0.46 - 4.5
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "#E3E8EE" }
                        GradientStop { position: 1.0; color: "#4A525C" }
                    }
                }
            }
            Rectangle {   // the handle
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                width: 16; height: parent.height * 0.3; radius: 8
                color: "#2B3036"; border.color: "#C9CED4"; border.width: 2
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 1.04; height: width; radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#D5DAE0" }
                GradientStop { position: 1.0; color: "#59616B" }
            }
        }
        Item {
            id: dialFace
            anchors.fill: parent
            rotation: -wheel.rotation
            Rectangle {
                anchors.fill: parent; radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#3A3F46" }
                    GradientStop { position: 1.0; color: "#0E1013" }
                }
                border.color: "#000000"; border.width: 2
            }
            Repeater {
                model: 100
                Rectangle {
                    readonly property real a: (3.6 * index - 90) * Math.PI / 180
                    readonly property real r: dialFace.width * (index % 10 === 0 ? 0.435 : 0.45)
                    width: index % 5 === 0 ? 3 : 1.5
                    height: dialFace.width * (index % 10 === 0 ? 0.07 : index % 5 === 0 ? 0.05 : 0.03)
                    color: "#F1F1F1"
                    x: dialFace.width / 2 + r * Math.cos(a) - width / 2
                    y: dialFace.height / 2 + r * Math.sin(a) - height / 2
                    rotation: 3.6 * index
                }
            }
            Repeater {
                model: 10
                Text {
                    readonly property real a: (36 * index - 90) * Math.PI / 180
                    readonly property real r: dialFace.width * 0.33
                    text: index * 10
                    color: "#F6F2EA"
                    font.family: Theme.displayFamily; font.pixelSize: dialFace.width * 0.075; font.weight: Font.Bold
                    x: dialFace.width / 2 + r * Math.cos(a) - width / 2
                    y: dialFace.height / 2 + r * Math.sin(a) - height / 2
                    rotation: 36 * index
                }
            }
            Rectangle {   // the knob
                anchors.centerIn: parent
                width: parent.width * 0.36; height: width; radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#C9CED4" }
                    GradientStop { position: 1.0; color: "#454B52" }
                }
                Rectangle { anchors.centerIn: parent; width: parent.width * 0.12; height: parent.height * 0.9; radius: 4; color: "#2B3036" }
            }
        }
        Canvas {   // the mark
            width: 22; height: 18
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.top; bottomMargin: -6 }
            onPaint: {
                const ctx = getContext("2d")
                ctx.fillStyle = "#E5232F"
                ctx.beginPath(); ctx.moveTo(0, 0); ctx.lineTo(width, 0); ctx.lineTo(width / 2, height); ctx.closePath(); ctx.fill()
            }
        }
        ToqueTablero { anchors.fill: parent; node: board }
    }

    Rectangle {   // the number under the mark
        anchors { horizontalCenter: parent.horizontalCenter; bottom: view.boardBox.top; bottomMargin: view.boardSide * 0.2 }
        width: 96; height: 46; radius: 8
        color: "#101418"; border.color: "#7C8792"; border.width: 2
        Text {
            anchors.centerIn: parent
            text: number.text.length ? ("0" + number.text).slice(-2) : "00"
            color: "#6CFF8F"; font.family: "monospace"; font.pixelSize: 30; font.weight: Font.Bold
        }
    }
    Rectangle {   // the numbers entered
        anchors { horizontalCenter: parent.horizontalCenter; top: view.boardBox.bottom; topMargin: view.boardSide * 0.2 }
        width: view.width * 0.7; height: 50; radius: 10
        color: "#101418"; border.color: opened.active ? "#6CFF8F" : "#7C8792"; border.width: 2
        Text {
            anchors.centerIn: parent
            text: combination.text.length ? combination.text : "– – –"
            color: opened.active ? "#6CFF8F" : "#FFC857"; font.family: "monospace"; font.pixelSize: 26; font.weight: Font.Bold
        }
    }

    Column {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.03 }
        spacing: 10
        NodeButton { path: "JuegoCajaFuerte/BotonMarcar"; width: view.width * 0.86 }
        Row {
            spacing: 12
            NodeButton { path: "JuegoCajaFuerte/BotonPista"; width: view.width * 0.42 }
            NodeButton { path: "JuegoCajaFuerte/BotonResolver"; width: view.width * 0.42 }
        }
    }
}
