// A full-screen wait: scrim, spinner, what is happening and, when known, how far it got.
import QtQuick
import Ombravela.Ui

Modal {
    id: overlay

    property string title: ""
    property string detail: ""
    property real progress: -1    // below 0: unknown

    contentWidth: Math.min(width - 2 * Theme.pageMargin, 340)

    Card {
        width: parent.width
        padding: Theme.xl
        Column {
            width: parent.width
            spacing: Theme.lg
            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 56
            }
            Heading {
                width: parent.width
                level: 3
                horizontalAlignment: Text.AlignHCenter
                text: overlay.title
                visible: text !== ""
            }
            BodyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                soft: true
                text: overlay.detail
                visible: text !== ""
            }
            FillBar {
                width: parent.width
                visible: overlay.progress >= 0
                value: overlay.progress
                showPercent: true
            }
        }
    }
}
