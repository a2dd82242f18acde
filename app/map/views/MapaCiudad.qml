// View of the scene "Map": the city map alone, full screen.
import QtQuick

CityMap {
    anchors.fill: parent
    path: "Mapa/MapsOmbravela"
}
