/*
 * Converts between coordinates, Mercator pixels and tiles, and measures and judges distances in
 * metres. ToWorld and FromWorld are inverses within the latitude limit; TileFor builds on ToWorld,
 * and Normalised brings a tile number back into the world. The functions share no changing state,
 * and a Ruler holds just its two scale factors.
 */
#include "app/map/MapMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace omb::map {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
}

double WorldSize(double zoom) {
    return kTileSize * std::exp2(zoom);
}

WorldPixel ToWorld(const GeoPoint& point, double zoom) {
    const double size = WorldSize(zoom);
    const double lat = std::clamp(point.latitud, -kMaxLatitude, kMaxLatitude) * kRad;
    const double x = (point.longitud + 180.0) / 360.0 * size;
    // Pixels grow southwards: the equator falls at half the size, the northern latitude limit at
    // 0.
    const double y = (0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi)) * size;
    return {x, y};
}

GeoPoint FromWorld(WorldPixel pixel, double zoom) {
    const double size = WorldSize(zoom);
    const double lon = pixel.x / size * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * pixel.y / size);
    const double lat = std::atan(std::sinh(n)) / kRad;
    return {lat, lon};
}

TileId TileFor(const GeoPoint& point, int zoom) {
    zoom = std::clamp(zoom, 0, kMaxZoom);
    const WorldPixel p = ToWorld(point, zoom);
    // Longitude 180 lands exactly on the far edge, one tile too many, so the result is held at the
    // last tile.
    const int last = (1 << zoom) - 1;
    const int x = std::clamp(static_cast<int>(std::floor(p.x / kTileSize)), 0, last);
    const int y = std::clamp(static_cast<int>(std::floor(p.y / kTileSize)), 0, last);
    return {zoom, x, y};
}

std::optional<TileId> Normalised(TileId tile) {
    if (tile.z < 0 || tile.z > kMaxZoom) return std::nullopt;
    const int n = 1 << tile.z;
    if (tile.y < 0 || tile.y >= n) return std::nullopt;
    // The remainder keeps its sign in C++, hence adding n: with n = 4, x = -1 gives 3 and x = 5
    // gives 1.
    tile.x = ((tile.x % n) + n) % n;
    return tile;
}

Ruler::Ruler(double latitude) {
    const double c = std::cos(latitude * kRad);
    // Each cosine of a multiple angle comes from the two before it, so std::cos is called once. At
    // the equator all are 1, and a degree is about 111321 m east and 110567 m north.
    const double c2 = 2 * c * c - 1;
    const double c3 = 2 * c * c2 - c;
    const double c4 = 2 * c * c3 - c2;
    const double c5 = 2 * c * c4 - c3;
    kx_ = 1000.0 * (111.41513 * c - 0.09455 * c3 + 0.00012 * c5);
    ky_ = 1000.0 * (111.13209 - 0.56605 * c2 + 0.0012 * c4);
}

double Ruler::Distance(const GeoPoint& a, const GeoPoint& b) const {
    const double dx = (b.longitud - a.longitud) * kx_;
    const double dy = (b.latitud - a.latitud) * ky_;
    return std::sqrt(dx * dx + dy * dy);
}

double RoundHalfEven(double metres) {
    const double below = std::floor(metres);
    const double rest = metres - below;
    if (rest > 0.5) return below + 1.0;
    if (rest < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<GeoPoint> ParseLatLng(QStringView text) {
    const ParsedCoordinates parsed = ParseCoordinates(text);
    if (parsed.status != CoordinateStatus::Valid) return std::nullopt;
    return parsed.point;
}

bool HaLlegado(bool rutaPedida, double distanciaRedondeada, int distanciaSaltaGPS) {
    return rutaPedida && distanciaRedondeada != 0.0 && distanciaRedondeada < distanciaSaltaGPS;
}

}  // namespace omb::map
