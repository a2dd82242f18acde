// The photo riddle: the live camera full screen, what to photograph, and the shutter; a white
// flash when the shot is taken.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: screen
    anchors.fill: parent

    OmbNode { id: canvas; path: "CanvasPrincipalVuforia" }
    OmbNode { id: feed; base: canvas; path: "Background" }
    OmbNode { id: hint; base: canvas; path: "Texto" }
    OmbNode { id: shutter; base: canvas; path: "BotonTakePic" }
    OmbNode { id: flash; base: canvas; path: "Flash" }

    Rectangle { anchors.fill: parent; color: "#0B0F1A" }
    Image { anchors.fill: parent; source: feed.sprite; fillMode: Image.PreserveAspectCrop; cache: false }
    Card {
        visible: shutter.active
        x: Theme.pageMargin
        y: 52
        width: parent.width - 2 * Theme.pageMargin
        height: 84
        Heading { anchors.centerIn: parent; width: parent.width - 2 * Theme.lg; level: 3; text: hint.text
                  horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
    }
    Rectangle {
        visible: shutter.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 136
        width: 88; height: 88; radius: 44
        color: "transparent"
        border.color: "#FFFFFF"
        border.width: 6
        Rectangle { anchors.centerIn: parent; width: 66; height: 66; radius: 33; color: Theme.accent }
        MouseArea { anchors.fill: parent; onClicked: shutter.click() }
    }
    Rectangle {
        id: white
        anchors.fill: parent
        color: "#FFFFFF"
        opacity: 0
        Connections {
            target: flash
            function onActiveChanged() { if (flash.active) fade.restart() }
        }
        NumberAnimation { id: fade; target: white; property: "opacity"; from: 0.9; to: 0; duration: 600 }
    }
}
