// The guided help: Zedi 8's round help button with its alert dot, and its speech bubble.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: guide

    required property OmbNode node  // "AyudaTutorial"
    OmbNode { id: bubble; base: guide.node; path: "Globo" }
    OmbNode { id: bubbleText; base: bubble; path: "Texto" }
    OmbNode { id: button; base: guide.node; path: "BotonAyuda" }
    OmbNode { id: alert; base: button; path: "Alerta" }

    // The help button, in the map row's left corner.
    Rectangle {
        id: helpButton
        visible: button.active
        anchors.left: parent.left
        anchors.leftMargin: Theme.pageMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.lg + 22
        width: 52; height: 52; radius: 26
        color: Theme.night
        border.width: 3
        border.color: Theme.accent
        Text {
            anchors.centerIn: parent
            text: "8"
            color: Theme.accent
            font.family: Theme.displayFamily
            font.pixelSize: 28
            font.weight: Theme.weightHeavy
        }
        Rectangle {
            visible: alert.active
            width: 16; height: 16; radius: 8
            color: Theme.badge
            border.width: 2
            border.color: Theme.surface
            anchors { right: parent.right; top: parent.top }
        }
        TapHandler { onTapped: button.click() }
    }

    // The bubble above the button, its tail pointing down at it.
    Rectangle {
        visible: bubble.active
        anchors.left: helpButton.left
        // Above the trial screen's clue row, which is drawn over the game.
        y: guide.height - 230 - height
        width: guide.width - 2 * Theme.pageMargin
        height: label.implicitHeight + 2 * Theme.lg
        radius: Theme.radiusMd
        color: Theme.night
        Rectangle {
            width: 14; height: 14; rotation: 45
            color: Theme.night
            x: 19
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -6
        }
        Text {
            id: label
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.lg }
            text: bubbleText.text
            wrapMode: Text.WordWrap
            color: Theme.inkOnNight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySize - 1
            font.weight: Theme.weightMedium
        }
    }
}
