#pragma once
// The device's location, polled by the frame loop: a status and the last fix.

#include <cstdint>
#include <optional>
#include <string_view>

namespace omb::device {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

std::string_view LocationStatusName(LocationStatus status);

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;  // metres
    double verticalAccuracy = 0;    // metres
    double timestamp = 0;           // seconds since the Unix epoch
};

// Great-circle distance in metres.
double DistanceMeters(GeoPoint a, GeoPoint b);

class LocationService {
public:
    virtual ~LocationService() = default;
    // The device's location switch.
    virtual bool Enabled() const = 0;
    // Starts (or restarts) updates: Initializing, then Running with fixes, or Failed (switched
    // off, no permission, no positioning on this device). Fixes closer than `updateDistanceMeters`
    // to the last one reported are not reported.
    virtual void Start(double desiredAccuracyMeters, double updateDistanceMeters) = 0;
    virtual void Stop() = 0;
    virtual LocationStatus Status() const = 0;
    // The last fix reported since the last Start, if any.
    virtual std::optional<LocationFix> LastFix() const = 0;
};

}  // namespace omb::device
