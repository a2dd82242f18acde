/*
 * Stateless helpers behind the device interfaces: log-style names for the enums, the distance
 * between two points on the globe, and the test that decides which addresses may be opened.
 */
#include "engine/device/LocationService.h"
#include "engine/device/Permissions.h"
#include "engine/device/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace omb::device {

std::string_view PermissionName(Permission permission) {
    switch (permission) {
        case Permission::Location: return "location";
        case Permission::Camera: return "camera";
    }
    // Reached only by a value outside the enum; without a default case the compiler can warn when
    // a new enumerator has no name.
    return "unknown";
}

std::string_view PermissionStatusName(PermissionStatus status) {
    switch (status) {
        case PermissionStatus::NotAsked: return "NotAsked";
        case PermissionStatus::Granted: return "Granted";
        case PermissionStatus::Denied: return "Denied";
    }
    return "Unknown";
}

std::string_view LocationStatusName(LocationStatus status) {
    switch (status) {
        case LocationStatus::Stopped: return "Stopped";
        case LocationStatus::Initializing: return "Initializing";
        case LocationStatus::Running: return "Running";
        case LocationStatus::Failed: return "Failed";
    }
    return "Unknown";
}

double DistanceMeters(GeoPoint a, GeoPoint b) {
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRad = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLon = (b.longitude - a.longitude) * kRad;
    // Haversine formula: h is the squared sine of half the angle between the points. One degree of
    // latitude alone gives about 111195 m.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would return NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

bool IsOpenableUrl(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.starts_with("//") && rest.size() > 2;
    return (scheme == "tel" || scheme == "mailto" || scheme == "geo" || scheme == "sms" || scheme == "whatsapp") &&
           !rest.empty();
}

}  // namespace omb::device
