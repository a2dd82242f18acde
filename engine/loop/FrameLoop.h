#pragma once
// The app's one frame loop. Tick() runs, in order: the update phase (per-frame Update of every
// active component and the pumps registered with OnUpdate, in registration order), then the task
// phase (every task whose wait is over is resumed), then the end-of-frame phase (deferred scene
// changes and destructions). App time is read once at the start of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/loop/Scheduler.h"

namespace omb {

class Log;

class FrameLoop {
public:
    using Callback = std::function<void()>;

    FrameLoop(Clock& clock, Log& log);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void Tick();

    // App time: seconds since the loop was made, fixed for the duration of a frame.
    double Now() const { return now_; }
    double DeltaTime() const { return delta_; }
    std::int64_t Frame() const { return frame_; }
    bool InFrame() const { return inFrame_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }

    // Registration for engine systems. The returned token unregisters when destroyed.
    class Registration;
    [[nodiscard]] std::unique_ptr<Registration> OnUpdate(Callback cb);
    [[nodiscard]] std::unique_ptr<Registration> OnEndOfFrame(Callback cb);

    // Test and bot helpers: only with a ManualClock (they advance it by `dt` before every frame).
    void RunFrames(int frames, double dt = 1.0 / 60.0);
    void RunFor(double seconds, double dt = 1.0 / 60.0);

private:
    struct Slot {
        Callback cb;
        bool alive = true;
    };
    std::unique_ptr<Registration> Add(std::vector<std::shared_ptr<Slot>>& list, Callback cb);
    static void RunList(std::vector<std::shared_ptr<Slot>>& list);
    ManualClock& Manual();

    Clock& clock_;
    Log& log_;
    Scheduler scheduler_;
    double start_;
    double now_ = 0.0;
    double delta_ = 0.0;
    std::int64_t frame_ = 0;
    bool inFrame_ = false;
    std::vector<std::shared_ptr<Slot>> update_;
    std::vector<std::shared_ptr<Slot>> endOfFrame_;
};

class FrameLoop::Registration {
public:
    explicit Registration(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
    ~Registration() {
        if (auto s = slot_.lock()) s->alive = false;
    }

private:
    std::weak_ptr<Slot> slot_;
};

}  // namespace omb
