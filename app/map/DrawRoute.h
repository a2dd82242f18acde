#pragma once
// The route line from the player to the target: a walking route from a routing service named by a
// URL template ("https://router.example/route/v1/foot/{from};{to}?overview=full&geometries=geojson",
// {from} and {to} as "longitude,latitude", the OSRM convention), and a straight line whenever there
// is no service, it fails or its answer cannot be read. One request at a time; a new one only when
// the target changed or the player walked away from where the last route started.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/content/model/Coordinates.h"
#include "engine/log/Log.h"
#include "engine/net/Transport.h"

namespace omb::map {

// The points of the first route of a routing answer (GeoJSON line), or nothing when it is not one.
// Bounded: at most 5000 points, each a finite longitude/latitude pair in range.
std::optional<std::vector<GeoPoint>> ParseRouteAnswer(const QByteArray& body);

class DrawRoute {
public:
    struct Settings {
        QString urlTemplate;  // empty: always the straight line
        double timeLimitSeconds = 8.0;
        double recalculateMetres = 20.0;  // the player left the route's start by this much
    };
    DrawRoute(net::Transport& transport, Log& log, Settings settings);

    bool bCalcularRuta = false;  // a route is wanted
    double distanciaObjetivo = 0.0;

    // Asks for the route from the player to the target when one is wanted, and shows the line.
    void CheckPath(const GeoPoint& from, const GeoPoint& to);
    // Hides the drawn route line, when there is one.
    void OcultarPath();

    bool Visible() const { return visible_ && !points_.empty(); }
    // The line to draw: the walked route or the straight line.
    const std::vector<GeoPoint>& Points() const { return points_; }
    bool Straight() const { return straight_; }
    bool Waiting() const { return exchange_ != nullptr; }

private:
    void Straighten(const GeoPoint& from, const GeoPoint& to);

    net::Transport& transport_;
    Log& log_;
    Settings settings_;
    bool usable_ = false;
    bool visible_ = false;
    bool straight_ = true;
    std::vector<GeoPoint> points_;
    std::optional<GeoPoint> askedFrom_, askedTo_;
    std::unique_ptr<net::Exchange> exchange_;
    std::vector<std::unique_ptr<net::Exchange>> answered_;
};

}  // namespace omb::map
