#pragma once
// Time sources. App time (seconds since the app started, advanced by the frame loop) and the
// device wall clock (whole seconds since the epoch, which keeps running while the app is in the
// background) both come from a Clock so tests and bots can drive them by hand.

#include <chrono>
#include <cstdint>

namespace omb {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of monotonic time; the loop derives app time and frame deltas from it.
    virtual double MonotonicSeconds() const = 0;
    // Device wall clock in milliseconds since the Unix epoch.
    virtual std::int64_t WallMillis() const = 0;
};

class SystemClock final : public Clock {
public:
    double MonotonicSeconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    std::int64_t WallMillis() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// A clock that only moves when told to. Advancing it moves both the monotonic and the wall time;
// AdvanceWallOnly models time spent with the app suspended (the loop sees no frames).
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t wallMillis = 1'700'000'000'000) : wall_(wallMillis) {}
    double MonotonicSeconds() const override { return mono_; }
    std::int64_t WallMillis() const override { return wall_; }
    void Advance(double seconds) {
        mono_ += seconds;
        wallCarry_ += seconds * 1000.0;
        const auto whole = static_cast<std::int64_t>(wallCarry_);
        wall_ += whole;
        wallCarry_ -= static_cast<double>(whole);
    }
    void AdvanceWallOnly(double seconds) { wall_ += static_cast<std::int64_t>(seconds * 1000.0); }
    void SetWallMillis(std::int64_t wall) { wall_ = wall; }

private:
    double mono_ = 0.0;
    std::int64_t wall_;
    double wallCarry_ = 0.0;
};

// Another clock sped up: from the moment it is made, its time moves `speed` times as fast as the
// base clock's. For rehearsals and tests where a whole game day has to pass in minutes.
class ScaledClock final : public Clock {
public:
    ScaledClock(const Clock& base, double speed)
        : base_(base), speed_(speed), monoStart_(base.MonotonicSeconds()), wallStart_(base.WallMillis()) {}
    double speed() const { return speed_; }
    double MonotonicSeconds() const override { return monoStart_ + (base_.MonotonicSeconds() - monoStart_) * speed_; }
    std::int64_t WallMillis() const override {
        return wallStart_ + static_cast<std::int64_t>(static_cast<double>(base_.WallMillis() - wallStart_) * speed_);
    }

private:
    const Clock& base_;
    double speed_;
    double monoStart_;
    std::int64_t wallStart_;
};

}  // namespace omb
