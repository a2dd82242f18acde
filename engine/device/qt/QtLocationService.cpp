/*
 * Turns Qt position updates into one stored fix and a status that callers poll. Start() checks the
 * positioning methods and the permission, then sets Initializing; the first valid coordinate moves
 * the status to Running, and a source error moves it to Failed. Start() and Stop() both drop the
 * stored fix, so a position from an earlier session is not handed out again.
 */
#include "engine/device/qt/QtLocationService.h"

#include <QGeoPositionInfoSource>

namespace omb::device {

QtLocationService::QtLocationService(const Permissions& permissions)
    : permissions_(permissions), source_(QGeoPositionInfoSource::createDefaultSource(nullptr)) {
    if (!source_) return;
    // The source is sender and context of both lambdas, so the connections that capture `this` end
    // when the source is destroyed.
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                     [this](const QGeoPositionInfo& info) {
                         // Drops an update that arrives after Stop() or a failure; a Failed
                         // service stays so until the next Start().
                         if (status_ != LocationStatus::Initializing && status_ != LocationStatus::Running) return;
                         const QGeoCoordinate c = info.coordinate();
                         if (!c.isValid()) return;
                         status_ = LocationStatus::Running;
                         // Distance is measured from the stored fix, not the last update, so slow
                         // drift adds up: with 10 m set, steps of 4 m in one line store a new fix
                         // at 12 m. A distance of 0 stores every valid update.
                         if (fix_ && DistanceMeters({fix_->latitude, fix_->longitude}, {c.latitude(), c.longitude()}) <
                                         updateDistance_)
                             return;
                         LocationFix fix;
                         fix.latitude = c.latitude();
                         fix.longitude = c.longitude();
                         // A 2D coordinate has NaN as its altitude in Qt, so 0 stands in for it.
                         fix.altitude = c.type() == QGeoCoordinate::Coordinate3D ? c.altitude() : 0.0;
                         if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
                             fix.horizontalAccuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
                         if (info.hasAttribute(QGeoPositionInfo::VerticalAccuracy))
                             fix.verticalAccuracy = info.attribute(QGeoPositionInfo::VerticalAccuracy);
                         fix.timestamp = static_cast<double>(info.timestamp().toMSecsSinceEpoch()) / 1000.0;
                         fix_ = fix;
                     });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                     [this](QGeoPositionInfoSource::Error error) {
                         if (error == QGeoPositionInfoSource::NoError) return;
                         // A time-out only means no fix yet; the source keeps trying.
                         if (error == QGeoPositionInfoSource::UpdateTimeoutError) return;
                         if (status_ != LocationStatus::Stopped) status_ = LocationStatus::Failed;
                     });
}

QtLocationService::~QtLocationService() = default;

bool QtLocationService::Enabled() const {
    return source_ && source_->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

void QtLocationService::Start(double desiredAccuracyMeters, double updateDistanceMeters) {
    fix_.reset();
    updateDistance_ = std::max(0.0, updateDistanceMeters);
    if (!source_ || !Enabled() || permissions_.Status(Permission::Location) != PermissionStatus::Granted) {
        status_ = LocationStatus::Failed;
        return;
    }
    // Metre-level accuracy needs satellites; anything coarser may use the network.
    source_->setPreferredPositioningMethods(desiredAccuracyMeters <= 100
                                                ? QGeoPositionInfoSource::AllPositioningMethods
                                                : QGeoPositionInfoSource::NonSatellitePositioningMethods);
    source_->setUpdateInterval(1000);
    // Set before startUpdates(), because the update handler ignores positions in other states and
    // a Failed set during the call must not be overwritten.
    status_ = LocationStatus::Initializing;
    source_->startUpdates();
}

void QtLocationService::Stop() {
    if (source_) source_->stopUpdates();
    status_ = LocationStatus::Stopped;
    fix_.reset();
}

}  // namespace omb::device
