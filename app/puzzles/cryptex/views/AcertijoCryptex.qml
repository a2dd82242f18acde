// The cryptex riddle: the statement card, the brass cryptex with its rings and centre band, the
// check button with its validation gauge, and the give-up button filling until it may be pressed.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/common"

Rectangle {
    id: screen

    OmbNode { id: canvas; path: "CanvasAcertijo" }
    OmbNode { id: statement; base: canvas; path: "Enunciado/TxtAcertijo" }
    OmbNode { id: picture; base: canvas; path: "Enunciado/ImageAcertijo" }
    OmbNode { id: caption; base: picture; path: "Texto" }
    OmbNode { id: centre; base: canvas; path: "Cryptex/CenterToCompare" }
    OmbNode { id: band; base: canvas; path: "Cryptex/MarcoCentral" }
    OmbNode { id: check; base: canvas; path: "BotonComprobar" }
    OmbNode { id: giveUp; base: canvas; path: "BotonResolver" }
    OmbNode { id: giveUpFill; base: giveUp; path: "Relleno" }

    anchors.fill: parent
    color: Theme.page
    visible: canvas.active

    ScreenBackground { headerHeight: parent.height * 0.14 }

    Column {
        id: header
        anchors.top: parent.top
        anchors.topMargin: parent.height * 0.05
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.pageMargin
        spacing: Theme.sm
        Heading {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Cryptex"
            onNight: true
        }
    }

    Card {
        id: card
        anchors.top: header.bottom
        anchors.topMargin: Theme.lg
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
        height: width * 1.05
        radius: Theme.radiusSm * 2
        color: "#2A1D12"
        border.color: "#C9A24B"
        border.width: 3

        Item {
            id: rows
            readonly property real designWidth: centre.offsetMax.x - centre.offsetMin.x
            readonly property real designHeight: centre.offsetMax.y - centre.offsetMin.y
            readonly property real unit: width / Math.max(1, designWidth)
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.lg
            height: designHeight * unit

            Repeater {
                model: centre.childCount
                delegate: Anillo {
                    id: ringItem
                    OmbNode { id: ringNode; base: centre; childIndex: index }
                    base: ringNode
                    path: ""
                    unit: rows.unit
                    faceHeight: rows.designHeight / 5.5
                    x: rows.width / 2 + ringNode.offsetMin.x * rows.unit
                    width: (ringNode.offsetMax.x - ringNode.offsetMin.x) * rows.unit
                    height: rows.height
                }
            }

            // The centre band the solution reads across; red after a wrong check, green when solved.
            Rectangle {
                width: parent.width + 2 * Theme.sm
                x: -Theme.sm
                height: (band.offsetMax.y - band.offsetMin.y) * rows.unit
                y: (rows.height - height) / 2
                color: "transparent"
                border.color: band.color
                border.width: 4
                radius: 6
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
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, giveUpFill.fillAmount))
            height: parent.height
            radius: height / 2
            color: giveUp.interactable ? Theme.dangerSoft : Theme.surfaceSunken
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
}
