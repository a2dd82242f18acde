// Where the carousel is: one dot per page, the current one a longer bright pill. Either count and
// current, or `node`: a container whose children are the dots (Toggle nodes, on = current).
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Row {
    id: dots

    property OmbNode node: null
    property int count: node ? node.childCount : 0
    property int current: 0
    property bool onNight: false

    spacing: Theme.sm
    visible: node ? node.active : true

    Repeater {
        model: dots.count
        delegate: Rectangle {
            id: dot
            required property int index
            readonly property bool isCurrent: dots.node ? dotNode.isOn : index === dots.current
            width: isCurrent ? 28 : 10
            height: 10
            radius: 5
            color: isCurrent ? Theme.accent : (dots.onNight ? "#5E6687" : Theme.line)
            Behavior on width { enabled: Theme.motion; NumberAnimation { duration: Theme.calm } }
            OmbNode { id: dotNode; base: dots.node; childIndex: dot.index; optional: true }
        }
    }
}
