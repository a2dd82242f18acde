// The table every board mini-game sits on: a warm felt backdrop with a soft light, the title of
// the game, and the screen's shape reported to the board's camera.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: screen
    required property string rootPath
    property color felt: "#1F5A45"
    property color feltDark: "#123629"

    OmbNode { id: aspect; path: screen.rootPath + "/Aspecto" }
    OmbNode { id: title; path: screen.rootPath + "/Titulo"; optional: true }
    OmbNode { id: victory; path: screen.rootPath + "/Victoria"; optional: true }
    OmbNode { id: noLevel; path: screen.rootPath + "/SinNivel"; optional: true }

    function report() { if (height > 0) aspect.setValue(width / height) }
    onWidthChanged: report()
    onHeightChanged: report()
    Component.onCompleted: report()
    Connections { target: aspect; function onFoundChanged() { screen.report() } }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.lighter(screen.felt, 1.15) }
            GradientStop { position: 0.55; color: screen.felt }
            GradientStop { position: 1.0; color: screen.feltDark }
        }
    }
    // A lamp over the table.
    Rectangle {
        width: parent.width * 1.4; height: width
        radius: width / 2
        x: (parent.width - width) / 2; y: parent.height * 0.45 - height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#22FFF3D6" }
            GradientStop { position: 0.6; color: "#00FFF3D6" }
        }
    }
    Text {
        visible: title.found
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: parent.height * 0.065 }
        horizontalAlignment: Text.AlignHCenter
        text: title.text
        color: "#FFF6E2"
        font.family: Theme.displayFamily
        font.pixelSize: Math.round(parent.width * 0.075)
        font.bold: true
        style: Text.Raised
        styleColor: "#66000000"
    }
    Text {
        visible: noLevel.found
        anchors.centerIn: parent
        width: parent.width * 0.8
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        text: noLevel.text
        color: "#FFF6E2"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.headlineSize
    }
    // The win: a gold ribbon over the table.
    Rectangle {
        z: 10
        visible: victory.found && victory.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.16
        width: parent.width * 0.78; height: parent.height * 0.075
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#FFD66B" }
            GradientStop { position: 1.0; color: "#E0A526" }
        }
        border.color: "#8A5A0B"; border.width: 2
        Text {
            anchors.centerIn: parent
            text: victory.text
            color: "#4A2C00"
            font.family: Theme.displayFamily
            font.pixelSize: parent.height * 0.5
            font.bold: true
        }
    }
}
