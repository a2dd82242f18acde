// One tab of the bottom bar. Selected: the icon rises above the bar in a bright bubble and the
// label shows; otherwise only the icon, dimmed.
import QtQuick
import QtQuick.Templates as T
import Ombravela.Engine
import Ombravela.Ui

T.AbstractButton {
    id: tab

    property OmbNode node: null
    property string iconName: "star"
    property string label: node ? node.text : ""
    property bool selected: false
    property bool badge: false
    property int badgeCount: 0

    enabled: node ? node.interactable : true
    onClicked: if (node) node.click()
    focusPolicy: Qt.StrongFocus
    implicitHeight: Theme.tabBarHeight

    Rectangle {
        id: bubble
        width: tab.selected ? 58 : 44
        height: width
        radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: tab.selected ? -22 : (tab.height - height) / 2 - 2
        color: tab.selected ? Theme.accent : (tab.down ? Theme.nightRaised : "transparent")
        border.width: tab.selected ? 4 : 0
        border.color: Theme.night
        Behavior on y { enabled: Theme.motion; NumberAnimation { duration: Theme.calm; easing.type: Easing.OutBack } }
        Icon {
            anchors.centerIn: parent
            name: tab.iconName
            size: tab.selected ? 28 : 26
            color: !tab.enabled ? "#5E6687" : tab.selected ? Theme.ink : Theme.inkOnNightSoft
        }
        Badge {
            visible: tab.badge || tab.badgeCount > 0
            count: tab.badgeCount
            x: parent.width - width + 2
            y: -2
        }
        Rectangle {
            visible: tab.visualFocus
            anchors.fill: parent
            anchors.margins: -4
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.focus
        }
    }
    Text {
        visible: tab.selected
        text: tab.label
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.inkOnNight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.captionSize
        font.weight: Theme.weightHeavy
    }
}
