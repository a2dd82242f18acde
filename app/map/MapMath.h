#pragma once
// Map maths with no drawing in it: Web Mercator (the projection of every slippy-map tile server),
// the distance ruler the arrival test measures with, and the arrival rule itself.

#include <QStringView>
#include <cstdint>
#include <optional>

#include "app/content/model/Coordinates.h"

namespace omb::map {

inline constexpr int kTileSize = 256;                     // pixels per tile side at every zoom
inline constexpr int kMaxZoom = 19;                       // what public tile servers serve
inline constexpr double kMaxLatitude = 85.0511287798066;  // Web Mercator's square world

// A point of the Web Mercator world at one zoom, in pixels from the north-west corner.
struct WorldPixel {
    double x = 0.0;
    double y = 0.0;
};

struct TileId {
    int z = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const TileId&, const TileId&) = default;
    friend bool operator<(const TileId& a, const TileId& b) {
        return a.z != b.z ? a.z < b.z : a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};

// World size in pixels at a (fractional) zoom.
double WorldSize(double zoom);
// Latitudes beyond the square world are clamped to its edge.
WorldPixel ToWorld(const GeoPoint& point, double zoom);
GeoPoint FromWorld(WorldPixel pixel, double zoom);
// The tile holding a point at a whole zoom (0..kMaxZoom).
TileId TileFor(const GeoPoint& point, int zoom);
// Tile x wrapped into 0..2^z-1 (the world repeats east and west); y outside the world is invalid.
std::optional<TileId> Normalised(TileId tile);

// Metres from coordinate differences, set up once for a latitude ("cheap ruler"): the first terms
// of the WGS84 ellipsoid's series for the length of a degree. At city distances (a few km) it stays
// within 0.1 % of the ellipsoidal geodesic, better than a sphere (up to 0.5 % off), and costs a few
// multiplications per frame.
class Ruler {
public:
    Ruler() : Ruler(0.0) {}
    explicit Ruler(double latitude);
    double MetresPerDegreeLongitude() const { return kx_; }
    double MetresPerDegreeLatitude() const { return ky_; }
    double Distance(const GeoPoint& a, const GeoPoint& b) const;

private:
    double kx_ = 0.0;
    double ky_ = 0.0;
};

// Whole metres, halves to the even neighbour (12.5 → 12, 13.5 → 14).
double RoundHalfEven(double metres);

// "latitude, longitude" with "." as the decimal point and blanks around either number; a comma is
// only ever the separator. Empty or unreadable text gives nothing (the content is wrong), never a crash.
std::optional<GeoPoint> ParseLatLng(QStringView text);

// The arrival rule: only while the target is shown (a route is wanted), never for 0 (not measured
// yet), and strictly below the arrival radius.
bool HaLlegado(bool rutaPedida, double distanciaRedondeada, int distanciaSaltaGPS);

}  // namespace omb::map
