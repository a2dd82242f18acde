// A rounded surface lifted off the page. Children go into the padded body; the card grows with them.
import QtQuick
import Ombravela.Ui

Item {
    id: card

    default property alias content: body.data
    property color color: Theme.surface
    property color borderColor: Theme.line
    property real radius: Theme.radiusLg
    property int padding: Theme.lg
    property bool raised: true
    readonly property alias body: body

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    Rectangle {  // soft drop below the card
        visible: card.raised
        anchors.fill: face
        anchors.topMargin: 4
        anchors.bottomMargin: -5
        radius: card.radius
        color: Theme.shadow
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: card.radius
        color: card.color
        border.width: 1
        border.color: card.borderColor
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
