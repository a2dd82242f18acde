// View of "JuegoCircularScroll": a brass letter padlock. Its wheels are letter drums turned by the
// finger; the window band across the middle reads the word; the shackle lifts when it opens.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/puzzles/common"

MarcoMinijuego {
    id: view
    anchors.fill: parent
    root: "JuegoCircularScroll"
    boardHeight: boardSide * 1.12
    sealOffset: -boardHeight * 0.4   // over the shackle, leaving the word in view

    OmbNode { id: lock; path: "JuegoCircularScroll/Candado" }
    OmbNode { id: solved; path: "JuegoCircularScroll/Resuelto" }

    board: Item {
        id: padlock
        anchors.fill: parent
        readonly property real bodyTop: height * 0.3

        // The shackle: a thick steel hoop, raised once the lock opens.
        Item {
            id: shackle
            width: padlock.width * 0.6; height: padlock.bodyTop + width * 0.12
            anchors.horizontalCenter: parent.horizontalCenter
            y: solved.active ? -padlock.height * 0.12 : 0
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: parent.width * 0.12
                border.color: "#8C96A0"
            }
            Rectangle {   // its shine
                anchors.fill: parent
                anchors.margins: parent.width * 0.035
                radius: width / 2
                color: "transparent"
                border.width: parent.width * 0.03
                border.color: "#DDE3E8"
                opacity: 0.7
            }
        }

        Rectangle {   // shadow on the table
            x: body.x + 6; y: body.y + 10
            width: body.width; height: body.height
            radius: body.radius
            color: "#66000000"
        }
        Rectangle {
            id: body
            y: padlock.bodyTop
            width: padlock.width; height: padlock.height - padlock.bodyTop
            radius: width * 0.09
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#F3D27A" }
                GradientStop { position: 0.35; color: "#C9982F" }
                GradientStop { position: 1.0; color: "#7A5416" }
            }
            border.color: "#4A330C"; border.width: 3

            Rectangle {   // engraved rim
                anchors.fill: parent
                anchors.margins: 8
                radius: parent.radius - 6
                color: "transparent"
                border.color: "#80FFF2C8"; border.width: 2
            }

            // The wheels in their recess.
            Rectangle {
                id: recess
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height * 0.1
                width: parent.width * 0.86; height: parent.height * 0.6
                radius: 10
                color: "#1E140A"
                border.color: "#3B2A12"; border.width: 3

                Item {
                    id: wheels
                    anchors.fill: parent
                    anchors.margins: 8
                    Repeater {
                        model: lock.childCount
                        delegate: Item {
                            OmbNode { id: wheelNode; base: lock; childIndex: index }
                            x: wheelNode.anchorMin.x * wheels.width
                            width: (wheelNode.anchorMax.x - wheelNode.anchorMin.x) * wheels.width
                            height: wheels.height
                            Anillo {
                                anchors.fill: parent
                                anchors.leftMargin: 3; anchors.rightMargin: 3
                                base: wheelNode
                                path: ""
                                faceHeight: 60
                                unit: height / 180
                            }
                        }
                    }
                }
                Rectangle {   // the window band the word is read in
                    anchors.verticalCenter: parent.verticalCenter
                    x: 2; width: parent.width - 4; height: wheels.height / 3
                    color: "transparent"
                    radius: 6
                    border.width: 3
                    border.color: solved.active ? "#7CD67A" : "#F3D27A"
                }
            }

            // The keyhole below the wheels.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                y: recess.y + recess.height + (parent.height - recess.y - recess.height - height) / 2
                width: parent.width * 0.1; height: width * 1.7
                Rectangle {
                    width: parent.width; height: width; radius: width / 2
                    color: "#2A1B08"
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: parent.width * 0.6
                    width: parent.width * 0.4; height: parent.height - y
                    radius: 2
                    color: "#2A1B08"
                }
            }
        }
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height * 0.06 }
        spacing: 12
        NodeButton { path: "JuegoCircularScroll/BotonPista"; width: view.width * 0.42 }
        NodeButton { path: "JuegoCircularScroll/BotonResolver"; width: view.width * 0.42 }
    }
}
