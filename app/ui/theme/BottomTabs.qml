// The bottom tab bar. tabs: [{icon, label, badge}]; the selected tab is wider (selectedShare of
// the bar, the rest share what is left) and raised. Screens whose controller lays the tabs out
// itself place TabItems with OmbPlaced instead.
import QtQuick
import Ombravela.Ui

Rectangle {
    id: bar

    property var tabs: []
    property int currentIndex: 0
    property real selectedShare: 0.28
    signal tabClicked(int index)

    implicitHeight: Theme.tabBarHeight
    color: Theme.night
    radius: Theme.radiusLg

    Rectangle {  // square the bottom corners: the bar sits on the screen's edge
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.radius
        color: parent.color
    }
    Row {
        anchors.fill: parent
        Repeater {
            model: bar.tabs
            delegate: TabItem {
                required property var modelData
                required property int index
                readonly property real otherShare: bar.tabs.length > 1 ? (1 - bar.selectedShare) / (bar.tabs.length - 1) : 1
                width: bar.width * (selected ? bar.selectedShare : otherShare)
                height: bar.height
                iconName: modelData.icon
                label: modelData.label
                badge: modelData.badge === true
                selected: index === bar.currentIndex
                onClicked: bar.tabClicked(index)
            }
        }
    }
}
