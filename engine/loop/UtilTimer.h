#pragma once
// `UtilTimer`: a wall-clock timer of whole seconds. It reads the device clock, so it keeps counting
// while the app is in the background (used for the countdown, the game clock, clue timers and the
// give-up timers of riddles).

#include <cstdint>

#include "engine/loop/Clock.h"

namespace omb {

class UtilTimer {
public:
    // Starts now with limit 0.
    explicit UtilTimer(const Clock& clock) : UtilTimer(clock, 0, 0) {}
    // Starts now with the given limit.
    UtilTimer(const Clock& clock, std::int32_t limit) : UtilTimer(clock, limit, 0) {}
    // Starts `secondsBack` seconds in the past (a clock that already ran that long).
    UtilTimer(const Clock& clock, std::int32_t limit, std::int64_t secondsBack)
        : clock_(&clock), inicio(clock.WallMillis() - secondsBack * 1000), tiempoExtra(limit) {}

    // Whole seconds elapsed since the start instant (fraction dropped).
    std::int64_t GetTime() const {
        const std::int64_t ms = clock_->WallMillis() - inicio;
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }
    // True once GetTime reached the limit; stays true after that even if the clock is set back.
    bool TemporizadorACero() const {
        if (!reached_ && GetTime() >= tiempoExtra) reached_ = true;
        return reached_;
    }

private:
    const Clock* clock_;
    mutable bool reached_ = false;

public:
    std::int64_t inicio;       // start instant, device clock milliseconds
    std::int32_t tiempoExtra;  // limit in seconds
};

}  // namespace omb
