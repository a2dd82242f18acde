/*
 * Keeps a drawable line between two points: a straight one at once, replaced later by the
 * service's route when its answer passes ParseRouteAnswer. CheckPath can be called again and
 * again; it compares the points with those of the last request and starts a new one only when they
 * differ enough. The reply comes later in a callback, which swaps the points but leaves its own
 * Exchange to be freed by the next CheckPath.
 */
#include "app/map/DrawRoute.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cmath>

#include "app/map/MapMath.h"

namespace omb::map {

namespace {

// Longitude goes first, the reverse of GeoPoint's field order: longitude 2.5, latitude 41 gives
// 2.5000000,41.0000000. The fixed format keeps tiny values out of exponent notation.
QString LonLat(const GeoPoint& p) {
    return QString::number(p.longitud, 'f', 7) + QLatin1Char(',') + QString::number(p.latitud, 'f', 7);
}

bool Usable(const QString& urlTemplate) {
    if (!urlTemplate.contains(QLatin1String("{from}")) || !urlTemplate.contains(QLatin1String("{to}"))) return false;
    // Judged on a copy with both marks filled in, since replace changes the string it is called
    // on.
    const QUrl url(QString(urlTemplate)
                       .replace(QLatin1String("{from}"), QLatin1String("0,0"))
                       .replace(QLatin1String("{to}"), QLatin1String("0,0")));
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

}  // namespace

std::optional<std::vector<GeoPoint>> ParseRouteAnswer(const QByteArray& body) {
    constexpr qsizetype kMaxPoints = 5000;
    if (body.size() > 4 * 1024 * 1024) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonArray routes = doc.object().value(QLatin1String("routes")).toArray();
    if (routes.isEmpty()) return std::nullopt;
    const QJsonArray coordinates = routes.first()
                                       .toObject()
                                       .value(QLatin1String("geometry"))
                                       .toObject()
                                       .value(QLatin1String("coordinates"))
                                       .toArray();
    // A missing or wrongly typed step above yields an empty array, so it ends here as well; a line
    // needs two points.
    if (coordinates.size() < 2 || coordinates.size() > kMaxPoints) return std::nullopt;
    std::vector<GeoPoint> points;
    points.reserve(coordinates.size());
    for (const auto& value : coordinates) {
        const QJsonArray pair = value.toArray();
        // One bad pair rejects the whole route; values after the second, such as a height, are
        // ignored.
        if (pair.size() < 2 || !pair[0].isDouble() || !pair[1].isDouble()) return std::nullopt;
        const double lon = pair[0].toDouble(), lat = pair[1].toDouble();
        if (!std::isfinite(lon) || !std::isfinite(lat) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
            return std::nullopt;
        points.push_back({lat, lon});
    }
    return points;
}

DrawRoute::DrawRoute(net::Transport& transport, Log& log, Settings settings)
    : transport_(transport), log_(log), settings_(std::move(settings)) {
    usable_ = Usable(settings_.urlTemplate);
    if (!settings_.urlTemplate.isEmpty() && !usable_)
        log_.Warning("map: the route address is not an http(s) template with {from} and {to}; straight lines only");
}

void DrawRoute::Straighten(const GeoPoint& from, const GeoPoint& to) {
    points_ = {from, to};
    straight_ = true;
}

void DrawRoute::CheckPath(const GeoPoint& from, const GeoPoint& to) {
    answered_.clear();
    if (!bCalcularRuta) return;
    visible_ = true;
    const Ruler ruler(from.latitud);
    distanciaObjetivo = ruler.Distance(from, to);
    const bool sameTarget = askedTo_ && ruler.Distance(*askedTo_, to) < 1.0;
    const bool near = askedFrom_ && ruler.Distance(*askedFrom_, from) < settings_.recalculateMetres;
    if (sameTarget && near) {
        // Keep the route asked for; a straight line follows the player.
        if (straight_) Straighten(from, to);
        return;
    }
    // With the same target the old route stays drawn while a new one is fetched.
    if (!sameTarget || points_.empty()) Straighten(from, to);
    if (!usable_ || exchange_) return;
    // Noted before the answer, so a failed request is not repeated until the player has gone
    // recalculateMetres or the target has moved a metre.
    askedFrom_ = from;
    askedTo_ = to;
    const QString url = QString(settings_.urlTemplate)
                            .replace(QLatin1String("{from}"), LonLat(from))
                            .replace(QLatin1String("{to}"), LonLat(to));
    exchange_ = transport_.Get(url.toStdString(), settings_.timeLimitSeconds, [this, from, to](net::Reply reply) {
        // Moving it out makes room for the next request, yet keeps the Exchange alive while its
        // own callback is running; CheckPath frees it at its next call.
        answered_.push_back(std::move(exchange_));
        std::optional<std::vector<GeoPoint>> route;
        if (reply.Ok()) route = ParseRouteAnswer(reply.body);
        if (!route) {
            log_.Info(reply.Ok() ? "map: the route answer could not be read; straight line"
                                 : "map: no walking route (" + reply.error + "); straight line");
            return;  // the straight line stays; asked again once the player has moved on
        }
        if (askedTo_ && Ruler(to.latitud).Distance(*askedTo_, to) < 1.0) {
            // Join the route to exactly where the player and the target are.
            route->insert(route->begin(), from);
            route->push_back(to);
            points_ = std::move(*route);
            straight_ = false;
        }
    });
}

// Only the flag changes: the points stay, and the next CheckPath shows the line again while
// bCalcularRuta is true.
void DrawRoute::OcultarPath() {
    visible_ = false;
}

}  // namespace omb::map
