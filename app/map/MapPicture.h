#pragma once
// Paints one picture of the city map: the tiles (or the drawn plan) around a centre, turned with the
// camera, the route line, the target marker and the player's marker in the team colour.

#include <QColor>
#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

#include "app/map/TileSource.h"

namespace omb::map {

struct MapFrame {
    QSize pixels{720, 1440};
    GeoPoint centre;
    double metresPerPixel = 0.3;
    double yaw = 0.0;  // degrees clockwise: the top of the picture looks that way
    std::vector<GeoPoint> route;
    bool routeStraight = true;
    std::optional<GeoPoint> player;
    QColor playerColour = Qt::yellow;
    std::optional<GeoPoint> target;  // only when shown
    // While the picture moves it is painted again every frame: the tiles are then drawn without
    // smoothing, a quarter of the cost, and the caller paints it smooth once it settles.
    bool moving = false;
};

// The Web Mercator zoom showing `metresPerPixel` at a latitude.
double ZoomFor(double metresPerPixel, double latitude);

struct PaintedMap {
    QImage image;
    int missingTiles = 0;  // asked for and not there yet: paint again once they finish
};

PaintedMap PaintMap(const MapFrame& frame, TileSource& tiles, double now);

}  // namespace omb::map
