#pragma once
// Coordinate texts of the content records ("43.3237,-1.9846": latitude first, one comma, "." as the
// decimal separator whatever the device language). Parsing never looks at the locale.

#include <QString>
#include <QStringView>
#include <optional>

namespace omb {

struct GeoPoint {
    double latitud = 0.0;
    double longitud = 0.0;
    friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

enum class CoordinateStatus { Empty, Valid, Invalid };

struct ParsedCoordinates {
    CoordinateStatus status = CoordinateStatus::Empty;
    std::optional<GeoPoint> point;  // set when Valid
};

// Splits at the one comma and parses each half; spaces around a number are tolerated. An empty
// (or blank) text is Empty. Anything else that is not two finite numbers within latitude and
// longitude range is Invalid.
ParsedCoordinates ParseCoordinates(QStringView text);

// A coordinate field as the record keeps it: the text as authored and the location it gives.
struct CoordinateText {
    QString texto;
    std::optional<GeoPoint> punto;  // none for an empty or unreadable text
    bool TieneUbicacion() const { return punto.has_value(); }
};

// Great-circle distance in metres (mean Earth radius).
double DistanceMetres(const GeoPoint& a, const GeoPoint& b);

}  // namespace omb
