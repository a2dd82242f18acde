// The message popups made at run time below one object (the menu layer or "CanvasMensajes"),
// oldest below; the object's other children are not popups and draw nothing here.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: messageLayer

    required property OmbNode host

    anchors.fill: parent

    Repeater {
        model: messageLayer.host.childCount
        delegate: Item {
            id: slot
            required property int index
            anchors.fill: parent
            OmbNode { id: child; base: messageLayer.host; childIndex: slot.index; optional: true }
            Loader {
                anchors.fill: parent
                active: child.name === "CartelAviso" || child.name === "CartelExplicacion"
                sourceComponent: Component {
                    MessagePopup { popup: child }
                }
            }
        }
    }
}
