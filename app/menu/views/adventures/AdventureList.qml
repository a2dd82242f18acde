// The adventures tab: the city button, the carousel of adventure cards (swipe, arrows or dots
// change the page; the controller says which page is shown) and the page dots. It fills the place
// the menu gives the carousel ("panelSelectorNivel").
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../cities"

Item {
    id: view

    OmbNode { id: selector; path: "canvasPrincipal/panelSelectorNivel" }
    OmbNode { id: cityButton; base: selector; path: "botonSelecionarCiudad" }
    OmbNode { id: cityName; base: cityButton; path: "NombreCiudadBoton" }
    OmbNode { id: snap; base: selector; path: "horizontalScrollSnap" }
    OmbNode { id: pages; base: snap; path: "panel" }
    OmbNode { id: dots; base: selector; path: "panelCirculos" }

    // The page shown: the lit dot.
    property int current: 0
    function goTo(page) {
        if (page < 0 || page >= pageDots.count || page === current) return
        const dot = dotReader.itemAt(page)
        if (dot) dot.press()
    }
    Repeater {
        id: dotReader
        model: dots.childCount
        delegate: Item {
            id: reader
            required property int index
            OmbNode { id: dotNode; base: dots; childIndex: reader.index; optional: true }
            readonly property bool lit: dotNode.found && dotNode.isOn
            function press() { dotNode.toggle() }
            onLitChanged: if (lit) view.current = index
            Component.onCompleted: if (lit) view.current = index
        }
    }

    OmbPlaced {
        id: area
        node: selector

        // The city the cards are of; opens the city list.
        CityPill {
            id: city
            objectName: "cityButton"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.md
            width: Math.min(implicitWidth, parent.width - 2 * Theme.pageMargin)
            node: cityButton
            label: cityName.text
        }

        Item {
            id: track
            objectName: "carousel"
            anchors.top: city.bottom
            anchors.topMargin: Theme.md + 2
            anchors.bottom: pageDots.top
            anchors.bottomMargin: Theme.md + 2
            width: parent.width
            visible: snap.active

            readonly property real side: Theme.pageMargin + 4
            readonly property real gap: Theme.md
            readonly property real cardWidth: width - 2 * side
            readonly property real drag: swipe.active ? swipe.translation.x : 0

            Repeater {
                model: pages.childCount
                delegate: AdventureCard {
                    id: page
                    required property int index
                    objectName: "card" + index
                    node: pageNode
                    OmbNode { id: pageNode; base: pages; childIndex: page.index; optional: true }
                    width: track.cardWidth
                    height: track.height
                    x: track.side + (index - view.current) * (track.cardWidth + track.gap) + track.drag
                    Behavior on x {
                        enabled: Theme.motion && !swipe.active
                        NumberAnimation { duration: Theme.calm; easing.type: Easing.OutCubic }
                    }
                }
            }

            DragHandler {
                id: swipe
                target: null
                enabled: snap.interactable
                yAxis.enabled: false
                onActiveChanged: {
                    if (active) return
                    if (translation.x < -track.cardWidth / 5) view.goTo(view.current + 1)
                    else if (translation.x > track.cardWidth / 5) view.goTo(view.current - 1)
                }
            }
        }

        PageDots {
            id: pageDots
            objectName: "pageDots"
            node: dots
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.sm
        }
    }
}
