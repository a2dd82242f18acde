// A card's ranking: the search field, then one row per team in the backend's order: trophy for
// the first three, position, name and time, every second row darker, the player's team outlined.
// Positions share one font size and names another, as the panel fitted them.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

ResultsFrame {
    id: ranking

    required property OmbNode cardNode

    OmbNode { id: own; base: ranking.cardNode; path: "panelRanking" }
    OmbNode { id: search; base: own; path: "filtroNombreEquipo" }
    OmbNode { id: searchHint; base: search; path: "Placeholder" }
    OmbNode { id: list; base: own; path: "panelLista" }
    OmbNode { id: rows; base: list; path: "contenedor" }

    panel: own
    iconName: "trophy"

    FormField {
        id: field
        objectName: "rankingSearch"
        width: parent.width
        node: search
        placeholder: searchHint.text
        iconName: "team"
    }

    Flickable {
        objectName: "rankingList"
        anchors.top: field.bottom
        anchors.topMargin: Theme.md
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        visible: list.active

        Column {
            id: column
            width: parent.width
            spacing: 3
            Repeater {
                model: rows.childCount
                delegate: Rectangle {
                    id: row
                    required property int index
                    OmbNode { id: rowNode; base: rows; childIndex: row.index; optional: true }
                    OmbNode { id: mine; base: rowNode; path: "fondoAmarillo"; optional: true }
                    OmbNode { id: trophy; base: rowNode; path: "botMapa"; optional: true }
                    OmbNode { id: position; base: rowNode; path: "txtUrl"; optional: true }
                    OmbNode { id: name; base: rowNode; path: "txtDato"; optional: true }
                    OmbNode { id: time; base: rowNode; path: "Texto2/txtTexto2"; optional: true }
                    readonly property color medal: trophy.sprite.toString().indexOf("gold") >= 0 ? "#E9B824"
                                                 : trophy.sprite.toString().indexOf("silver") >= 0 ? "#AEB7C4"
                                                 : "#C7834A"

                    width: column.width
                    height: 52
                    visible: rowNode.active
                    radius: Theme.radiusSm
                    color: rowNode.color
                    border.width: mine.active ? 3 : 0
                    border.color: Theme.accent

                    Rectangle {
                        id: medalDisc
                        x: Theme.sm
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 18
                        visible: trophy.active
                        color: row.medal
                        border.width: 2
                        border.color: Qt.darker(row.medal, 1.25)
                        Icon { anchors.centerIn: parent; name: "trophy"; size: 20; stroke: 2.4; color: Theme.ink }
                    }
                    Text {
                        id: posText
                        x: Theme.sm + 36 + Theme.xs
                        width: 40
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: position.text
                        color: Theme.ink
                        font.family: Theme.displayFamily
                        font.pixelSize: Math.max(8, position.fontSize)
                        font.weight: Theme.weightHeavy
                    }
                    Text {
                        anchors.left: posText.right
                        anchors.leftMargin: Theme.xs
                        anchors.right: timeBox.left
                        anchors.rightMargin: Theme.xs
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: name.text
                        color: Theme.ink
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 0.95
                        font.family: Theme.fontFamily
                        font.pixelSize: Math.max(8, name.fontSize)
                        font.weight: mine.active ? Theme.weightHeavy : Theme.weightBold
                    }
                    Row {
                        id: timeBox
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.sm
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Theme.xs
                        Icon { name: "clock"; size: 16; color: Theme.inkSoft; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: time.text
                            color: Theme.inkSoft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.captionSize + 1
                            font.weight: Theme.weightBold
                        }
                    }
                }
            }
        }
    }
}
