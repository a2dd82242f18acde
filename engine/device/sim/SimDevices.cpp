/*
 * Simulates permission dialogs, a moving position and a browser that only records addresses.
 * Permission requests wait in a list until Pump() or Answer() resolves them, and the location
 * service reads the resulting status. Location runs without a timer: Status() and LastFix() call
 * Refresh(), which works out the state and position from the clock at that moment.
 */
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"

#include <algorithm>

namespace omb::device {

// ---- permissions

struct SimPermissions::Open {
    // One entry is shared by the `open_` list and the caller's SimRequest, so either may go first.
    Permission permission;
    std::function<void(PermissionStatus)> answered;
    bool done = false;
    bool dropped = false;
};

namespace {

class SimRequest final : public PermissionRequest {
public:
    explicit SimRequest(std::shared_ptr<SimPermissions::Open> open) : open_(std::move(open)) {}
    ~SimRequest() override {
        // Destroying the handle withdraws the request. The callback and what it captured are
        // released now; the entry itself leaves `open_` at the next Pump() or Answer().
        open_->dropped = true;
        open_->answered = nullptr;
    }
    bool Answered() const override { return open_->done; }

private:
    std::shared_ptr<SimPermissions::Open> open_;
};

}  // namespace

SimPermissions::~SimPermissions() {
    // Handles may outlive this object and keep their entries alive, so the callbacks are released
    // here.
    for (auto& open : open_) open->answered = nullptr;
}

PermissionStatus SimPermissions::Status(Permission permission) const {
    const auto it = status_.find(permission);
    return it == status_.end() ? PermissionStatus::NotAsked : it->second;
}

std::unique_ptr<PermissionRequest> SimPermissions::Request(Permission permission,
                                                           std::function<void(PermissionStatus)> answered) {
    ++requests_[permission];
    auto open = std::make_shared<Open>();
    open->permission = permission;
    open->answered = std::move(answered);
    open_.push_back(open);
    return std::make_unique<SimRequest>(std::move(open));
}

void SimPermissions::Resolve(const std::shared_ptr<Open>& open, PermissionStatus status) {
    // The status and `done` are set before the callback runs, so code in it already sees the new
    // answer.
    status_[open->permission] = status;
    open->done = true;
    // Moved to a local because the callback may destroy its own request handle, which clears
    // `open->answered`; the function being run must survive that.
    const auto answered = std::move(open->answered);
    open->answered = nullptr;
    if (answered && !open->dropped) answered(status);
}

void SimPermissions::Pump() {
    // Callbacks may call Request(), which grows `open_` and would invalidate a loop over it. The
    // copy avoids this and leaves new requests for the next Pump().
    const auto snapshot = open_;
    for (const auto& open : snapshot) {
        if (open->done || open->dropped) continue;
        // A permission with no policy set is granted.
        const auto policy = policy_.contains(open->permission) ? policy_.at(open->permission) : Policy::Grant;
        // A permission already granted is not asked again.
        if (Status(open->permission) == PermissionStatus::Granted)
            Resolve(open, PermissionStatus::Granted);
        else if (policy != Policy::Wait)
            Resolve(open, policy == Policy::Grant ? PermissionStatus::Granted : PermissionStatus::Denied);
    }
    std::erase_if(open_, [](const auto& open) { return open->done || open->dropped; });
}

void SimPermissions::Answer(Permission permission, bool grant) {
    const auto snapshot = open_;
    // Does not look at the policy, so it also settles requests held open by Policy::Wait.
    for (const auto& open : snapshot)
        if (open->permission == permission && !open->done && !open->dropped)
            Resolve(open, grant ? PermissionStatus::Granted : PermissionStatus::Denied);
    std::erase_if(open_, [](const auto& open) { return open->done || open->dropped; });
}

int SimPermissions::RequestCount(Permission permission) const {
    const auto it = requests_.find(permission);
    return it == requests_.end() ? 0 : it->second;
}

std::size_t SimPermissions::OpenDialogs() const {
    return static_cast<std::size_t>(std::count_if(open_.begin(), open_.end(),
                                                  [](const auto& open) { return !open->done && !open->dropped; }));
}

// ---- location

SimLocationService::SimLocationService(const Clock& clock, const Permissions& permissions)
    : clock_(clock), permissions_(permissions) {}

void SimLocationService::SetEnabled(bool enabled) {
    // The first call settles what was due under the old setting, the second applies the new one.
    // If the start delay ran out while disabled, the service becomes Failed here, and enabling it
    // does not revive it without a new Start().
    Refresh();
    enabled_ = enabled;
    Refresh();
}

void SimLocationService::MoveTo(GeoPoint point) {
    route_.clear();
    routeMeters_.clear();
    still_ = point;
}

void SimLocationService::FollowRoute(std::vector<GeoPoint> points, double metersPerSecond) {
    if (points.empty()) return;
    route_ = std::move(points);
    // Holds the distance from the start to each point: legs of 100 m and 50 m give 0, 100, 150.
    routeMeters_.assign(route_.size(), 0.0);
    for (std::size_t i = 1; i < route_.size(); ++i)
        routeMeters_[i] = routeMeters_[i - 1] + DistanceMeters(route_[i - 1], route_[i]);
    routeStart_ = clock_.MonotonicSeconds();
    speed_ = std::max(0.0, metersPerSecond);
    still_ = route_.back();
}

GeoPoint SimLocationService::Position() const {
    if (route_.empty()) return still_;
    const double walked = (clock_.MonotonicSeconds() - routeStart_) * speed_;
    if (walked <= 0) return route_.front();
    // Finds the first point beyond the distance walked. At 120 m on distances 0, 100, 150 that is
    // index 2, and t = (120 - 100) / 50 = 0.4 of the last leg. As `walked` is above 0 and the
    // first distance is 0, `i` is at least 1.
    const auto next = std::upper_bound(routeMeters_.begin(), routeMeters_.end(), walked);
    if (next == routeMeters_.end()) return route_.back();
    const auto i = static_cast<std::size_t>(next - routeMeters_.begin());
    const double length = routeMeters_[i] - routeMeters_[i - 1];
    const double t = length > 0 ? (walked - routeMeters_[i - 1]) / length : 1.0;
    return {route_[i - 1].latitude + (route_[i].latitude - route_[i - 1].latitude) * t,
            route_[i - 1].longitude + (route_[i].longitude - route_[i - 1].longitude) * t};
}

bool SimLocationService::AtRouteEnd() const {
    // A route of one point has length 0 and so counts as ended at once.
    return route_.empty() || (clock_.MonotonicSeconds() - routeStart_) * speed_ >= routeMeters_.back();
}

bool SimLocationService::Allowed() const {
    return enabled_ && permissions_.Status(Permission::Location) == PermissionStatus::Granted;
}

void SimLocationService::Start(double /*desiredAccuracyMeters*/, double updateDistanceMeters) {
    updateDistance_ = std::max(0.0, updateDistanceMeters);
    startedAt_ = clock_.MonotonicSeconds();
    status_ = LocationStatus::Initializing;
    fix_.reset();
    Refresh();
}

void SimLocationService::Stop() {
    status_ = LocationStatus::Stopped;
    fix_.reset();
}

void SimLocationService::Refresh() const {
    // The outcome is decided at the first call after the delay, with the permission as it is then.
    if (status_ == LocationStatus::Initializing && clock_.MonotonicSeconds() >= startedAt_ + startDelay_)
        status_ = Allowed() && !unavailable_ ? LocationStatus::Running : LocationStatus::Failed;
    // Losing the permission or the enabled setting fails a running service; getting it back needs
    // a new Start().
    if (status_ == LocationStatus::Running && !Allowed()) status_ = LocationStatus::Failed;
    if (status_ != LocationStatus::Running) return;
    const GeoPoint here = Position();
    // A smaller move keeps the old fix with its old timestamp. Start() clears the fix, so the
    // first one is stored at any distance.
    if (fix_ && DistanceMeters({fix_->latitude, fix_->longitude}, here) < updateDistance_) return;
    fix_ = LocationFix{here.latitude, here.longitude, altitude_, accuracy_, accuracy_,
                       static_cast<double>(clock_.WallMillis()) / 1000.0};
}

LocationStatus SimLocationService::Status() const {
    Refresh();
    return status_;
}

std::optional<LocationFix> SimLocationService::LastFix() const {
    Refresh();
    return fix_;
}

// ---- browser

bool SimUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        refused_.emplace_back(url);
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

}  // namespace omb::device
