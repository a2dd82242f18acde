#pragma once
// Location from QGeoPositionInfoSource (the platform's positioning plugin). Updates arrive through
// Qt's event loop; Status() and LastFix() are read by the frame loop between them.

#include "engine/device/LocationService.h"
#include "engine/device/Permissions.h"

#include <memory>

class QGeoPositionInfoSource;

namespace omb::device {

class QtLocationService final : public LocationService {
public:
    explicit QtLocationService(const Permissions& permissions);
    ~QtLocationService() override;

    bool Enabled() const override;
    void Start(double desiredAccuracyMeters, double updateDistanceMeters) override;
    void Stop() override;
    LocationStatus Status() const override { return status_; }
    std::optional<LocationFix> LastFix() const override { return fix_; }

private:
    const Permissions& permissions_;
    std::unique_ptr<QGeoPositionInfoSource> source_;
    LocationStatus status_ = LocationStatus::Stopped;
    std::optional<LocationFix> fix_;
    double updateDistance_ = 0;
};

}  // namespace omb::device
