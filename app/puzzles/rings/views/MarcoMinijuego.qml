// The frame of a stand-alone mini-game: a dark wooden table, the title on a paper banner, the
// game's board in the middle, the buttons below, and a "solved" seal over everything.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: frame
    property string root
    property alias board: boardArea.data
    readonly property alias boardBox: boardArea
    property real boardSide: Math.min(width * 0.88, height * 0.56)
    property real boardHeight: boardSide
    // Where the "solved" seal sits from the board's centre (a game whose answer is read there moves it).
    property real sealOffset: 0

    OmbNode { id: title; path: frame.root + "/Titulo" }
    OmbNode { id: solved; path: frame.root + "/Resuelto" }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#5A3A22" }
            GradientStop { position: 0.55; color: "#3E2716" }
            GradientStop { position: 1.0; color: "#24160C" }
        }
    }
    Repeater {   // the table's grain
        model: 14
        Rectangle {
            x: 0; width: frame.width; height: 2
            y: frame.height * (index + 0.5) / 14 + Math.sin(index * 1.7) * 9
            color: index % 2 ? "#14FFFFFF" : "#18000000"
        }
    }
    Rectangle {
        id: banner
        anchors { top: parent.top; topMargin: frame.height * 0.045; horizontalCenter: parent.horizontalCenter }
        width: frame.width * 0.86; height: Math.max(52, frame.height * 0.075)
        radius: 6
        color: "#F4E7C8"
        border.color: "#B08A4C"; border.width: 2
        Text {
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            text: title.text
            font.family: Theme.displayFamily
            font.pixelSize: Math.min(28, frame.width / 15)
            font.weight: Font.Bold
            color: "#3B2412"
            wrapMode: Text.WordWrap
        }
    }
    Item {
        id: boardArea
        width: frame.boardSide; height: frame.boardHeight
        anchors.horizontalCenter: parent.horizontalCenter
        y: banner.y + banner.height + (frame.height * 0.80 - banner.y - banner.height - height) / 2
    }
    Rectangle {
        visible: solved.active
        anchors.centerIn: boardArea
        anchors.verticalCenterOffset: frame.sealOffset
        width: frame.width * 0.7; height: 86; radius: 43
        color: "#E61E7D3A"
        border.color: "#F3D27A"; border.width: 4
        rotation: -6
        Text {
            anchors.centerIn: parent
            text: solved.text
            color: "white"
            font.family: Theme.displayFamily
            font.pixelSize: 38
            font.weight: Font.Black
        }
    }
}
