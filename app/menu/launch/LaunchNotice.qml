// A yes/no notice of the launch ("Pregunta", "BotonNo", "BotonSi") over the whole screen.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Modal {
    id: notice

    property string path: ""
    property string iconName: "info"

    OmbNode { id: own; path: notice.path }
    OmbNode { id: question; base: own; path: "Pregunta" }
    OmbNode { id: no; base: own; path: "BotonNo" }
    OmbNode { id: yes; base: own; path: "BotonSi" }

    anchors.fill: parent
    open: own.active
    contentWidth: Math.min(width - 2 * Theme.pageMargin, 400)

    Card {
        width: parent.width
        padding: Theme.xl
        radius: Theme.radiusLg
        Column {
            width: parent.width
            spacing: Theme.lg
            Rectangle {
                width: 64
                height: 64
                radius: 32
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.accentSoft
                Icon { anchors.centerIn: parent; name: notice.iconName; size: 32; stroke: 2.4; color: Theme.ink }
            }
            BodyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: question.text
            }
            Row {
                width: parent.width
                spacing: Theme.md
                LaunchButton { width: (parent.width - Theme.md) / 2; node: no; kind: "secondary" }
                LaunchButton { width: (parent.width - Theme.md) / 2; node: yes; kind: "primary" }
            }
        }
    }
}
