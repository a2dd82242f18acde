// A layer over the whole screen: a dark scrim and, centred on it, the content (usually a
// MessageCard). Place it last in a view so it covers everything. Tapping the scrim emits
// dismissed() when dismissable; what that does is the controller's business.
import QtQuick
import Ombravela.Ui

Item {
    id: modal

    default property alias content: holder.data
    property bool open: false
    property bool dismissable: false
    property real contentWidth: Math.min(width - 2 * Theme.pageMargin, 420)
    signal dismissed()

    anchors.fill: parent
    z: 1000
    opacity: open ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { enabled: Theme.motion; NumberAnimation { duration: Theme.calm; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {  // swallows taps so nothing under the modal reacts
            anchors.fill: parent
            onClicked: if (modal.dismissable) modal.dismissed()
        }
    }
    Item {
        id: holder
        width: modal.contentWidth
        height: childrenRect.height
        anchors.centerIn: parent
        scale: modal.open ? 1 : 0.94
        Behavior on scale { enabled: Theme.motion; NumberAnimation { duration: Theme.calm; easing.type: Easing.OutBack } }
    }
}
