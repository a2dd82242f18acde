// The two-blanks riddle: the statement card, the word as a row of 3D letter rings between brass
// end caps (fixed rings dark, the blanks bright), each ring's centre lit red or green by the check;
// the check button with its validation gauge, and the give-up button filling until it may be pressed.
// Over the game scene, like the cryptex, it leaves the game's clock band in sight and shows the
// game's popups; opened alone it draws its own header.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/common"
import "qrc:/views/menu/common"

Rectangle {
    id: screen

    OmbNode { id: canvas; path: "CanvasAcertijo" }
    OmbNode { id: statement; base: canvas; path: "Enunciado/TxtAcertijo" }
    OmbNode { id: picture; base: canvas; path: "Enunciado/ImageAcertijo" }
    OmbNode { id: caption; base: picture; path: "Texto" }
    OmbNode { id: centre; base: canvas; path: "Cryptex/CenterToCompare" }
    OmbNode { id: capLeft; base: centre; path: "TapaIzq" }
    OmbNode { id: capRight; base: centre; path: "TapaDer" }
    OmbNode { id: check; base: canvas; path: "BotonComprobar" }
    OmbNode { id: giveUp; base: canvas; path: "BotonResolver" }
    OmbNode { id: giveUpFill; base: giveUp; path: "Relleno" }
    OmbNode { id: popups; path: "Canvas/CapaCarteles"; optional: true }

    // Below the game's clock band when there is a game.
    readonly property bool inGame: popups.found
    readonly property real bandTop: 112

    anchors.fill: parent
    color: inGame ? "transparent" : Theme.page
    visible: canvas.active

    Rectangle {
        visible: screen.inGame
        anchors.fill: parent
        anchors.topMargin: screen.bandTop
        color: Theme.page
    }
    ScreenBackground { visible: !screen.inGame; headerHeight: parent.height * 0.14 }

    Column {
        id: header
        visible: !screen.inGame
        anchors.top: parent.top
        anchors.topMargin: screen.inGame ? screen.bandTop : parent.height * 0.05
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.sm
        Heading {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: statement.active || picture.active ? "?" : ""
            onNight: true
        }
    }

    Card {
        id: card
        anchors.top: screen.inGame ? parent.top : header.bottom
        anchors.topMargin: screen.inGame ? screen.bandTop + Theme.xl : Theme.lg
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.pageMargin
        height: parent.height * 0.22
        BodyText {
            anchors.fill: parent
            anchors.margins: Theme.lg
            visible: statement.active
            text: statement.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 11
        }
        Column {
            anchors.fill: parent
            anchors.margins: Theme.md
            visible: picture.active
            spacing: Theme.xs
            Image {
                width: parent.width
                height: parent.height - cap.height - Theme.xs
                source: picture.sprite
                fillMode: Image.PreserveAspectFit
            }
            Caption { id: cap; width: parent.width; text: caption.text; horizontalAlignment: Text.AlignHCenter }
        }
    }

    // The cryptex body: dark wood around brass rings.
    Rectangle {
        id: body
        anchors.top: card.bottom
        anchors.topMargin: Theme.xl
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.pageMargin
        height: width * 0.62
        radius: Theme.radiusSm * 2
        color: "#2A1D12"
        border.color: "#C9A24B"
        border.width: 3

        Item {
            id: rows
            readonly property real designHeight: centre.offsetMax.y - centre.offsetMin.y
            // The row's width in design pixels: from cap to cap.
            readonly property real rowWidth: (capRight.offsetMax.x - capLeft.offsetMin.x)
            readonly property real unit: width / Math.max(1, rowWidth)
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.lg
            height: Math.min(designHeight * unit, body.height - 2 * Theme.lg)

            Repeater {
                model: Math.max(0, centre.childCount - 2)
                delegate: Item {
                    OmbNode { id: ringNode; base: centre; childIndex: index + 2 }
                    OmbNode { id: mark; base: ringNode; path: "CentroRemarcar" }
                    x: rows.width / 2 + ringNode.offsetMin.x * rows.unit
                    width: (ringNode.offsetMax.x - ringNode.offsetMin.x) * rows.unit
                    height: rows.height
                    Anillo {
                        anchors.fill: parent
                        base: ringNode
                        path: ""
                        unit: rows.unit
                        faceHeight: rows.designHeight / 5.5
                    }
                    Rectangle {   // the ring's centre, lit by the check
                        width: parent.width; height: rows.designHeight / 5.5 * rows.unit
                        y: (parent.height - height) / 2
                        color: "transparent"; radius: 4
                        border.width: 3
                        border.color: mark.color.a > 0 ? mark.color : "#80C9A24B"
                    }
                }
            }
            Repeater {   // the brass end caps
                model: [capLeft, capRight]
                Rectangle {
                    x: rows.width / 2 + modelData.offsetMin.x * rows.unit
                    width: (modelData.offsetMax.x - modelData.offsetMin.x) * rows.unit
                    height: rows.height * 0.86
                    y: rows.height * 0.07
                    radius: width / 3
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: "#7A5416" }
                        GradientStop { position: 0.45; color: "#F3D27A" }
                        GradientStop { position: 1.0; color: "#7A5416" }
                    }
                    border.color: "#4A330C"; border.width: 2
                }
            }
        }
    }

    Column {
        anchors.top: body.bottom
        anchors.topMargin: Theme.lg
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.62
        spacing: Theme.xs
        NodeButton { width: parent.width; base: canvas; path: "BotonComprobar" }
        Medidor { width: parent.width; base: check; path: "Medidor"; height: 6 }
    }

    // Give up: a ring of progress round a flag, usable once full.
    Item {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.lg
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.42
        height: Theme.touch
        opacity: giveUp.interactable ? 1 : 0.75
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.surface
            border.color: Theme.line
            border.width: 1
        }
        Item {   // the fill, cut from a whole pill so a thin one keeps the pill's left end
            width: parent.width * Math.max(0, Math.min(1, giveUpFill.fillAmount))
            height: parent.height
            clip: true
            Rectangle {
                width: parent.parent.width
                height: parent.height
                radius: height / 2
                color: giveUp.interactable ? Theme.dangerSoft : Theme.surfaceSunken
            }
        }
        Caption {
            anchors.centerIn: parent
            strong: true
            text: giveUpLabel.text
            color: giveUp.interactable ? Theme.danger : Theme.inkMuted
        }
        OmbNode { id: giveUpLabel; base: giveUp; path: "Texto" }
        MouseArea { anchors.fill: parent; enabled: giveUp.interactable; onClicked: giveUp.click() }
    }

    MessageLayer { visible: popups.found; host: popups }
}
