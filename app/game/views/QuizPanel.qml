// The bonus quiz: a card with the "BONUS" ribbon, the question (with its picture when it has one)
// and the four answers A to D; the right answer lights green, a wrong choice red, when answered.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Card {
    id: card

    required property OmbNode quiz

    OmbNode { id: title; base: card.quiz; path: "Titulo" }
    OmbNode { id: question; base: card.quiz; path: "Pregunta" }
    OmbNode { id: pictureLayout; base: card.quiz; path: "LayoutImagen" }
    OmbNode { id: picture; base: pictureLayout; path: "Imagen" }
    OmbNode { id: pictureQuestion; base: pictureLayout; path: "Pregunta" }
    OmbNode { id: answers; base: card.quiz; path: "Respuestas" }

    visible: card.quiz.active

    Column {
        width: parent.width
        spacing: Theme.md

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: ribbon.implicitWidth + 2 * Theme.xl
            height: 40
            radius: height / 2
            color: Theme.warning
            Text {
                id: ribbon
                anchors.centerIn: parent
                text: "★ " + title.text + " ★"
                color: Theme.ink
                font.family: Theme.displayFamily
                font.pixelSize: Theme.headlineSize
                font.weight: Theme.weightHeavy
            }
        }

        Heading {
            visible: question.active
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: question.text
        }

        Row {
            visible: pictureLayout.active
            width: parent.width
            spacing: Theme.md
            RoundedImage {
                width: parent.width * 0.4
                height: width * 0.75
                source: picture.sprite
                TapHandler { onTapped: zoom.click() }
                OmbNode { id: zoom; base: picture; path: "Ampliar"; optional: true }
            }
            Heading {
                width: parent.width * 0.6 - Theme.md
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.WordWrap
                text: pictureQuestion.text
            }
        }

        Column {
            visible: answers.active
            width: parent.width
            spacing: Theme.sm
            Repeater {
                model: ["RespuestaA", "RespuestaB", "RespuestaC", "RespuestaD"]
                delegate: Rectangle {
                    id: answer
                    required property string modelData
                    required property int index
                    OmbNode { id: button; base: card.quiz; path: "Respuestas/" + answer.modelData }
                    OmbNode { id: mark; base: button; path: "Fondo/Image" }
                    OmbNode { id: pulse; base: button; path: "Fondo/Animacion" }
                    OmbNode { id: label; base: button; path: "TextoRespuesta" }
                    readonly property bool marked: mark.color.r < 0.99 || mark.color.g < 0.99 || mark.color.b < 0.99
                    width: parent.width
                    height: 58
                    radius: Theme.radiusSm
                    color: marked ? mark.color : Theme.surface
                    border.width: pulse.active ? 4 : Theme.border
                    border.color: marked ? Qt.darker(mark.color, 1.3) : Theme.line
                    Rectangle {
                        id: letterDisc
                        x: Theme.md
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 18
                        color: answer.marked ? Theme.surface : Theme.night
                        Text {
                            anchors.centerIn: parent
                            text: String.fromCharCode(65 + answer.index)
                            color: answer.marked ? mark.color : Theme.inkOnNight
                            font.family: Theme.displayFamily
                            font.pixelSize: 20
                            font.weight: Theme.weightHeavy
                        }
                    }
                    Text {
                        anchors.left: letterDisc.right
                        anchors.leftMargin: Theme.md
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.md
                        anchors.verticalCenter: parent.verticalCenter
                        text: label.text
                        color: answer.marked ? Theme.inkOnNight : Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.min(label.fontSize, 22)
                        font.weight: Theme.weightBold
                        elide: Text.ElideRight
                    }
                    opacity: button.interactable || answer.marked ? 1 : 0.8
                    TapHandler { onTapped: button.click() }
                }
            }
        }
    }
}
