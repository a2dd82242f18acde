#pragma once
// A location service driven by hand or along a route at walking speed, timed by a Clock.

#include "engine/device/LocationService.h"
#include "engine/device/Permissions.h"
#include "engine/loop/Clock.h"

#include <vector>

namespace omb::device {

class SimLocationService final : public LocationService {
public:
    static constexpr double kWalkingSpeed = 1.4;  // metres per second

    // Location permission is read from `permissions` whenever the service looks.
    SimLocationService(const Clock& clock, const Permissions& permissions);

    // The location switch. Switching it off while started makes the service fail, as a phone's does.
    void SetEnabled(bool enabled);
    // How long Start() stays Initializing (default 1 s).
    void SetStartDelay(double seconds) { startDelay_ = seconds; }
    // When true, a start fails even with the switch on and the permission granted.
    void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }
    void SetAccuracy(double meters) { accuracy_ = meters; }
    void SetAltitude(double meters) { altitude_ = meters; }

    // Puts the device at a point (and ends any route).
    void MoveTo(GeoPoint point);
    // Walks from the first point through the others at `metersPerSecond`, from now on.
    void FollowRoute(std::vector<GeoPoint> points, double metersPerSecond = kWalkingSpeed);
    bool AtRouteEnd() const;
    // Where the device really is now, whether or not the service is running.
    GeoPoint Position() const;

    bool Enabled() const override { return enabled_; }
    void Start(double desiredAccuracyMeters, double updateDistanceMeters) override;
    void Stop() override;
    LocationStatus Status() const override;
    std::optional<LocationFix> LastFix() const override;

private:
    void Refresh() const;
    bool Allowed() const;

    const Clock& clock_;
    const Permissions& permissions_;
    bool enabled_ = true;
    bool unavailable_ = false;
    double startDelay_ = 1.0;
    double accuracy_ = 5.0;
    double altitude_ = 0.0;

    GeoPoint still_{};
    std::vector<GeoPoint> route_;
    std::vector<double> routeMeters_;  // distance from the start to each point
    double routeStart_ = 0;
    double speed_ = kWalkingSpeed;

    double startedAt_ = 0;
    double updateDistance_ = 0;
    // Refreshed lazily from the clock on every look.
    mutable LocationStatus status_ = LocationStatus::Stopped;
    mutable std::optional<LocationFix> fix_;
};

}  // namespace omb::device
