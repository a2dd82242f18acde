// Dodging sparks: sparks fall through the night sky, the player's lantern walks along the bottom
// after the finger, a bar fills while no spark touches it, with the hit count and the seconds
// left; the give-up button fills with the riddle's time.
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
    OmbNode { id: area; base: canvas; path: "Zona" }
    OmbNode { id: sparks; base: canvas; path: "Particulas"; optional: true }
    OmbNode { id: player; base: canvas; path: "Jugador" }
    OmbNode { id: progress; base: canvas; path: "Barra/Progreso" }
    OmbNode { id: timeLabel; base: canvas; path: "EtiquetaTiempo" }
    OmbNode { id: timeLeft; base: canvas; path: "TextoTiempo" }
    OmbNode { id: hitsLabel; base: canvas; path: "EtiquetaGolpes" }
    OmbNode { id: hits; base: canvas; path: "TextoGolpes" }
    OmbNode { id: win; base: canvas; path: "WinText" }
    OmbNode { id: giveUp; base: canvas; path: "BotonResolver" }
    OmbNode { id: giveUpFill; base: giveUp; path: "Relleno" }
    OmbNode { id: giveUpLabel; base: giveUp; path: "Texto" }
    OmbNode { id: popups; path: "Canvas/CapaCarteles"; optional: true }

    function px(p) { return screen.width * p.x }
    function py(p) { return screen.height * (1 - p.y) }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#0B1026" }
            GradientStop { position: 0.7; color: "#1B2350" }
            GradientStop { position: 1.0; color: "#3A2A4A" }
        }
    }
    // Stars, and the rooftops the lantern walks on.
    Repeater {
        model: 40
        Rectangle {
            required property int index
            x: screen.width * ((index * 0.618) % 1)
            y: screen.height * 0.65 * ((index * 0.377) % 1)
            width: 1 + index % 3; height: width; radius: width / 2
            color: "#FFFFFF"
            opacity: 0.25 + 0.15 * (index % 4)
        }
    }
    Row {
        anchors.bottom: parent.bottom
        width: parent.width
        Repeater {
            model: 8
            Rectangle {
                required property int index
                width: screen.width / 8
                height: screen.height * (0.1 + 0.03 * ((index * 3) % 4))
                anchors.bottom: parent.bottom
                color: "#151A33"
                Rectangle { x: 8; y: 12; width: 7; height: 9; color: "#F2C14E"; opacity: index % 2 ? 0.8 : 0.0 }
            }
        }
    }

    // Where the finger is, the lantern goes (x as a share of the width).
    MultiPointTouchArea {
        anchors.fill: parent
        maximumTouchPoints: 1
        mouseEnabled: true
        touchPoints: [TouchPoint { id: f0 }]
        function send(phase) {
            area.touches([{ id: 0, x: f0.x / width, y: 1 - f0.y / height, dx: 0, dy: 0, phase: phase }])
        }
        onPressed: send("began")
        onUpdated: send("moved")
        onReleased: send("ended")
    }

    // The sparks.
    Repeater {
        model: 16
        Item {
            id: spark
            required property int index
            OmbNode { id: node; base: sparks; path: "P" + spark.index; optional: true }
            visible: node.found && node.active
            // They light up as they leave the score behind.
            opacity: Math.min(1, 0.25 + (0.72 - node.anchorMin.y) * 12)
            x: screen.px(node.anchorMin) - width / 2
            y: screen.py(node.anchorMin) - height / 2
            width: screen.width * 0.07
            height: width
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.verticalCenter
                width: parent.width * 0.35; height: parent.height * 1.4
                radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#00FF7A1A" }
                    GradientStop { position: 1.0; color: "#B0FF7A1A" }
                }
            }
            Rectangle { anchors.fill: parent; radius: width / 2; color: "#60FF9A3C" }
            Rectangle { anchors.centerIn: parent; width: parent.width * 0.55; height: width; radius: width / 2; color: "#FFE08A" }
        }
    }

    // The lantern.
    Item {
        x: screen.px(player.anchorMin) - width / 2
        y: screen.py(player.anchorMin) - height / 2
        width: screen.width * 0.12
        height: width * 1.3
        Rectangle { anchors.centerIn: parent; width: parent.width * 2.4; height: width; radius: width / 2; color: "#F2C14E"; opacity: 0.10 }
        Rectangle { anchors.centerIn: parent; width: parent.width * 1.6; height: width; radius: width / 2; color: "#F2C14E"; opacity: 0.16 }
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: parent.width * 0.5; height: parent.height * 0.14; radius: 3; color: "#3C2F2F" }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height * 0.14
            width: parent.width; height: parent.height * 0.72
            radius: width * 0.25
            color: "#F2C14E"
            border.color: "#3C2F2F"; border.width: 3
            Rectangle { anchors.centerIn: parent; width: parent.width * 0.35; height: parent.height * 0.45; radius: width / 2; color: "#FFF4D6" }
        }
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom; width: parent.width * 0.7; height: parent.height * 0.14; radius: 3; color: "#3C2F2F" }
    }

    Column {
        id: header
        x: Theme.pageMargin
        y: 56
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.xs
        Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: title.text; color: "#FFFFFF" }
        BodyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: statement.text !== "" ? statement.text : howTo.text
            color: "#C9CFEA"
        }
        Item { width: 1; height: Theme.md }
        // Hits and seconds to go, then the bar of the stretch without a hit.
        Item {
            width: parent.width
            height: 30
            Rectangle {
                height: parent.height; width: hitsRow.width + 2 * Theme.md; radius: height / 2
                color: "#40FFFFFF"
                Row {
                    id: hitsRow
                    anchors.centerIn: parent
                    spacing: Theme.sm
                    Caption { text: hitsLabel.text; onNight: true; strong: true }
                    Caption { text: hits.text === "" ? "0" : hits.text; onNight: true; strong: true; color: "#FF9A3C" }
                }
            }
            Rectangle {
                anchors.right: parent.right
                height: parent.height; width: timeRow.width + 2 * Theme.md; radius: height / 2
                color: "#40FFFFFF"
                Row {
                    id: timeRow
                    anchors.centerIn: parent
                    spacing: Theme.sm
                    Caption { text: timeLabel.text; onNight: true; strong: true }
                    Caption { text: timeLeft.text; onNight: true; strong: true; color: "#8BD17C" }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 18
            radius: 9
            color: "#40FFFFFF"
            border.color: "#80FFFFFF"
            border.width: 1
            Rectangle {
                x: 2; y: 2
                height: parent.height - 4
                width: Math.max(height, (parent.width - 4) * Math.max(0, Math.min(1, progress.fillAmount)))
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "#F2C14E" }
                    GradientStop { position: 1.0; color: "#8BD17C" }
                }
            }
        }
    }

    Card {
        visible: win.text !== ""
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.pageMargin
        height: 120
        Heading { anchors.centerIn: parent; text: win.text; color: Theme.success }
    }

    Item {
        x: parent.width * 0.2
        width: parent.width * 0.6
        y: parent.height - height - 24
        height: Theme.buttonHeight
        Rectangle { anchors.fill: parent; radius: height / 2; color: "#33FFFFFF" }
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, giveUpFill.fillAmount))
            height: parent.height
            radius: height / 2
            color: giveUp.interactable ? Theme.danger : "#4A4F74"
        }
        Text {
            anchors.centerIn: parent
            text: giveUpLabel.text
            color: Theme.inkOnNight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelSize
            font.weight: Theme.weightBold
        }
        TapHandler { enabled: giveUp.interactable; onTapped: giveUp.click() }
    }

    MessageLayer { visible: popups.found; host: popups }
}
