// View of the scene "Map": the city map alone, full screen, or the picture map of the old town
// with its zoom viewer and the link to the external map service.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    anchors.fill: parent
    OmbNode { id: planRoot; path: "Plano" }
    OmbNode { id: plan; base: planRoot; path: "PlanoImagen" }
    OmbNode { id: zoom; base: planRoot; path: "ZoomImagen" }

    CityMap {
        anchors.fill: parent
        path: "Mapa/MapsOmbravela"
        visible: !planRoot.active
    }

    PictureMap { anchors.fill: parent; node: plan; visible: planRoot.active }

    Row {
        visible: planRoot.active
        anchors { left: parent.left; bottom: parent.bottom; margins: Theme.xl }
        spacing: Theme.md
        NodeButton { base: planRoot; path: "BotonAmpliar"; width: 120 }
        NodeButton { base: planRoot; path: "BotonGoogleMaps"; width: 150 }
    }

    NodeButton {
        anchors { right: parent.right; top: parent.top; margins: Theme.xl }
        anchors.topMargin: 120 + 2 * Theme.xl
        width: 110
        path: "Selector/BotonPlano"
    }

    ZoomViewer { anchors.fill: parent; node: zoom }
}
