// The main menu's tab bar, laid out as its controller places the tabs: the selected tab wider,
// its icon raised in the bright bubble with its label; the highlight under it; badges on the
// ranking and library tabs; the team tab greyed out while there is no team.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

OmbPlaced {
    id: bar

    // The look of each tab, by its object name.
    readonly property var icons: ({
        "BotonAjustes": "settings", "BotonEquipo": "team", "BotonAventuras": "map",
        "BotonRanking": "trophy", "BotonBiblioteca": "book"
    })

    OmbNode { id: botonera; path: "canvasPrincipal/panelBotonera" }
    OmbNode { id: resaltado; base: botonera; path: "Resaltado" }
    OmbNode { id: notifRanking; path: "canvasPrincipal/panelBotonera/BotonRanking/NotifRanking" }
    OmbNode { id: notifBiblio; path: "canvasPrincipal/panelBotonera/BotonBiblioteca/NotifBiblio" }

    node: botonera

    Rectangle {  // a soft shade over what the bar covers
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        anchors.bottomMargin: -Theme.radiusLg
        height: 18 + Theme.radiusLg
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.shadow }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.night
        radius: Theme.radiusLg
        Rectangle { width: parent.width; height: parent.radius; y: parent.height - height; color: parent.color }
    }
    OmbPlaced {
        objectName: "resaltado"
        node: resaltado
        Rectangle {
            anchors.fill: parent
            anchors.margins: 6
            anchors.topMargin: 4
            radius: Theme.radiusMd
            color: Theme.nightRaised
        }
        Behavior on x { enabled: Theme.motion; NumberAnimation { duration: Theme.calm; easing.type: Easing.OutCubic } }
    }
    Repeater {
        // Children 1 to 5 of the bar are the tabs (child 0 is the highlight).
        model: Math.max(0, botonera.childCount - 1)
        delegate: OmbPlaced {
            id: placed
            required property int index
            node: tabNode
            OmbNode { id: tabNode; base: botonera; childIndex: placed.index + 1 }
            OmbNode { id: tabLabel; base: tabNode; path: "Texto" }
            TabItem {
                objectName: "tab:" + tabNode.name
                anchors.fill: parent
                node: tabNode
                iconName: bar.icons[tabNode.name] !== undefined ? bar.icons[tabNode.name] : "star"
                label: tabLabel.text
                selected: tabLabel.active
                badge: tabNode.name === "BotonRanking" ? notifRanking.active
                     : tabNode.name === "BotonBiblioteca" ? notifBiblio.active : false
            }
        }
    }
}
