/*
 * Turns an authored "latitude,longitude" text into a checked point and measures the distance
 * between two points. ParseCoordinates settles blank texts first, then cuts at the comma and has
 * ParseNumber read each half; a half without a number makes the whole text Invalid. The functions
 * keep no state, so they can be called in any order.
 */
#include "app/content/model/Coordinates.h"

#include <charconv>
#include <cmath>
#include <string>

namespace omb {

namespace {

std::optional<double> ParseNumber(QStringView half) {
    const QString trimmed = half.trimmed().toString();
    if (trimmed.isEmpty()) return std::nullopt;
    const std::string bytes = trimmed.toStdString();
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    if (*begin == '+') ++begin;  // from_chars takes no plus sign
    double value = 0.0;
    // The fixed format stops at an exponent, so "1e2" leaves ptr short of end and is refused, as
    // is "43.3N".
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

ParsedCoordinates ParseCoordinates(QStringView text) {
    if (text.trimmed().isEmpty()) return {};
    ParsedCoordinates bad{CoordinateStatus::Invalid, std::nullopt};
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0 || text.indexOf(QLatin1Char(','), comma + 1) >= 0) return bad;
    const auto lat = ParseNumber(text.left(comma));
    const auto lon = ParseNumber(text.mid(comma + 1));
    if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) return bad;
    return {CoordinateStatus::Valid, GeoPoint{*lat, *lon}};
}

double DistanceMetres(const GeoPoint& a, const GeoPoint& b) {
    constexpr double kRadius = 6371008.8;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (b.latitud - a.latitud) * kRad;
    const double dLon = (b.longitud - a.longitud) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitud * kRad) * std::cos(b.latitud * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push h slightly above 1 for opposite points, where asin would give NaN.
    return 2.0 * kRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace omb
