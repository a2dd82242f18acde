// The app's window: the views of the open scenes, bottom first. Until a scene is open it shows
// the brand and a spinner.
import QtQuick
import QtQuick.Window
import Ombravela.Engine
import Ombravela.Ui

Window {
    id: window

    width: 390
    height: 844
    visible: true
    title: "Ombravela"
    color: Theme.page

    OmbSceneStack {
        id: stack
        anchors.fill: parent
    }

    Item {
        anchors.fill: parent
        visible: stack.count === 0

        ScreenBackground { headerHeight: window.height * 0.62 }
        Column {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -window.height * 0.08
            spacing: Theme.lg
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 48
                color: Theme.accent
                border.width: 6
                border.color: Theme.nightRaised
                Icon { anchors.centerIn: parent; name: "compass"; size: 54; stroke: 2.4 }
            }
            Heading {
                anchors.horizontalCenter: parent.horizontalCenter
                level: 1
                onNight: true
                text: "Ombravela"
                font.pixelSize: 44
            }
            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 40
            }
        }
    }
}
