// Blowing the dust off a picture: the framed picture under its dust, gusts of wind while the
// player blows, the breath meter with its threshold, how much of the picture is uncovered, and
// the give-up button that fills with the riddle's time.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/menu/common"

Item {
    id: screen
    anchors.fill: parent
    visible: canvas.active

    OmbNode { id: canvas; path: "CanvasAcertijo" }
    OmbNode { id: title; base: canvas; path: "Cabecera/Titulo" }
    OmbNode { id: howTo; base: canvas; path: "Cabecera/Explicacion" }
    OmbNode { id: statement; base: canvas; path: "Cabecera/TxtAcertijo" }
    OmbNode { id: picture; base: canvas; path: "Cuadro" }
    OmbNode { id: dust; base: picture; path: "Polvo" }
    OmbNode { id: wind; base: picture; path: "Viento" }
    OmbNode { id: uncoveredLabel; base: canvas; path: "Barra/Etiqueta" }
    OmbNode { id: uncovered; base: canvas; path: "Barra/Progreso" }
    OmbNode { id: breath; base: canvas; path: "Soplo/Medidor" }
    OmbNode { id: noMic; base: canvas; path: "SinMicrofono" }
    OmbNode { id: noMicText; base: noMic; path: "Texto" }
    OmbNode { id: giveUp; base: canvas; path: "BotonResolver" }
    OmbNode { id: giveUpFill; base: giveUp; path: "Relleno" }
    OmbNode { id: giveUpLabel; base: giveUp; path: "Texto" }
    OmbNode { id: popups; path: "Canvas/CapaCarteles"; optional: true }

    // Old stone, warm light from above.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#3A2C22" }
            GradientStop { position: 0.55; color: "#241A14" }
            GradientStop { position: 1.0; color: "#120D0A" }
        }
    }

    Column {
        id: header
        x: Theme.pageMargin
        y: 56
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.xs
        Heading {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: title.text
            color: "#F6E7C8"
        }
        BodyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: statement.text !== "" ? statement.text : howTo.text
            color: "#D9C6A5"
        }
    }

    // The framed picture.
    Rectangle {
        id: frame
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.y + header.height + Theme.lg
        width: parent.width - 2 * Theme.pageMargin
        height: Math.max(160, giveUpBar.y - meters.height - 2 * Theme.lg - y)
        radius: Theme.radiusSm
        color: "#8A6A3A"
        border.color: "#C9A45C"
        border.width: 3
        Rectangle {
            id: art
            anchors.fill: parent
            anchors.margins: 12
            color: "#2E3A4C"
            clip: true
            // Without a picture of its own the riddle shows a painted harbour at dusk.
            Item {
                anchors.fill: parent
                visible: picture.sprite.toString() === ""
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "#3B6FB6" }
                        GradientStop { position: 0.55; color: "#F3C98B" }
                        GradientStop { position: 0.56; color: "#2C6E8F" }
                        GradientStop { position: 1.0; color: "#0E2C3D" }
                    }
                }
                Rectangle { x: parent.width * 0.68; y: parent.height * 0.18; width: 46; height: 46; radius: 23; color: "#FFE7A8" }
                Repeater {
                    model: 7
                    Rectangle {
                        required property int index
                        x: index * art.width / 7
                        width: art.width / 7 - 4
                        height: art.height * (0.16 + 0.07 * ((index * 5) % 4))
                        y: art.height * 0.55 - height
                        color: ["#C8553D", "#F2D0A4", "#588B8B", "#FFD5C2", "#F28F3B", "#93A8AC", "#C8553D"][index]
                        Column {
                            x: 6; y: 10; spacing: 8
                            Repeater { model: Math.floor(parent.parent.height / 24); Rectangle { width: 8; height: 10; color: "#2E3A4C" } }
                        }
                    }
                }
            }
            Image {
                anchors.fill: parent
                source: picture.sprite
                fillMode: Image.PreserveAspectCrop
                cache: false
            }
            Image {
                anchors.fill: parent
                source: dust.sprite
                fillMode: Image.Stretch
                opacity: dust.color.a
                cache: false
                smooth: true
            }
            // Gusts: streaks sweeping across while the player blows.
            Repeater {
                model: 9
                Rectangle {
                    required property int index
                    visible: wind.active
                    readonly property real phase: (wind.value + index * 0.113) % 1
                    x: -width + phase * (art.width + 2 * width)
                    y: art.height * ((index * 0.37) % 1)
                    width: art.width * 0.45
                    height: 3 + index % 3
                    radius: height / 2
                    opacity: 0.55 * Math.sin(phase * Math.PI)
                    rotation: -8
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: "#00FFFFFF" }
                        GradientStop { position: 0.7; color: "#E0FFF6E0" }
                        GradientStop { position: 1.0; color: "#00FFFFFF" }
                    }
                }
            }
            // Motes of dust carried off.
            Repeater {
                model: 14
                Rectangle {
                    required property int index
                    visible: wind.active
                    readonly property real phase: (wind.value * 1.7 + index * 0.071) % 1
                    x: art.width * ((index * 0.29 + phase * 0.8) % 1)
                    y: art.height * ((index * 0.53) % 1) - phase * 40
                    width: 4 + index % 4
                    height: width
                    radius: width / 2
                    color: "#D8C09A"
                    opacity: 0.9 * (1 - phase)
                }
            }
        }
    }

    Column {
        id: meters
        x: Theme.pageMargin + Theme.md
        width: parent.width - 2 * (Theme.pageMargin + Theme.md)
        y: giveUpBar.y - height - Theme.lg
        spacing: Theme.md
        FillBar {
            width: parent.width
            value: uncovered.fillAmount
            label: uncoveredLabel.text
            onNight: true
            fillColor: "#F2B441"
        }
        // The breath: the middle mark is where blowing starts to count.
        Row {
            width: parent.width
            spacing: Theme.sm
            Rectangle {
                width: 28; height: 28; radius: 14
                color: wind.active ? "#F2B441" : "#5A4A3A"
                Rectangle { anchors.centerIn: parent; width: 8; height: 14; radius: 4; color: "#241A14" }
            }
            Item {
                width: parent.width - 28 - Theme.sm
                height: 28
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 10; radius: 5; color: "#40FFFFFF" }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(10, parent.width * Math.max(0, Math.min(1, breath.fillAmount)))
                    height: 10; radius: 5
                    color: breath.fillAmount > 0.5 ? "#8BD17C" : "#C9A45C"
                }
                Rectangle { x: parent.width / 2 - 1; anchors.verticalCenter: parent.verticalCenter; width: 2; height: 20; color: "#F6E7C8" }
            }
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.scrim; visible: noMic.active }
    Card {
        visible: noMic.active
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.pageMargin
        height: noMicColumn.height + 2 * Theme.xl
        Column {
            id: noMicColumn
            x: Theme.xl; y: Theme.xl
            width: parent.width - 2 * Theme.xl
            spacing: Theme.md
            Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "alert"; size: 44; color: Theme.warning }
            BodyText { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: noMicText.text }
        }
    }

    // Above the no-microphone notice: giving up is what is left then.
    Item {
        id: giveUpBar
        x: parent.width * 0.2
        width: parent.width * 0.6
        y: parent.height - height - 40
        height: Theme.buttonHeight
        Rectangle { anchors.fill: parent; radius: height / 2; color: "#33FFFFFF" }
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, giveUpFill.fillAmount))
            height: parent.height
            radius: height / 2
            color: giveUp.interactable ? Theme.danger : "#6B5A48"
        }
        Text {
            anchors.centerIn: parent
            text: giveUpLabel.text
            color: giveUp.interactable ? Theme.inkOnNight : "#D9C6A5"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSize
            font.weight: Theme.weightBold
        }
        TapHandler { enabled: giveUp.interactable; onTapped: giveUp.click() }
    }

    MessageLayer { visible: popups.found; host: popups }
}
