/*
 * Drives a frame by reading the clock once, then running update callbacks, due tasks and
 * end-of-frame callbacks in that order. Callbacks sit in shared slots that their tokens mark dead,
 * while tasks wait in the scheduler. The same code ends root tasks, logging an escaped exception
 * and freeing the coroutine frame.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/loop/Task.h"

namespace omb {

FrameLoop::FrameLoop(Clock& clock, Log& log)
    : clock_(clock), log_(log), scheduler_(log), start_(clock.MonotonicSeconds()) {}

std::unique_ptr<FrameLoop::Registration> FrameLoop::Add(std::vector<std::shared_ptr<Slot>>& list, Callback cb) {
    auto slot = std::make_shared<Slot>();
    slot->cb = std::move(cb);
    list.push_back(slot);
    // The token holds only a weak reference, so it may outlive the loop; dropping it at once
    // unregisters the callback before its first run.
    return std::make_unique<Registration>(slot);
}

std::unique_ptr<FrameLoop::Registration> FrameLoop::OnUpdate(Callback cb) { return Add(update_, std::move(cb)); }
std::unique_ptr<FrameLoop::Registration> FrameLoop::OnEndOfFrame(Callback cb) {
    return Add(endOfFrame_, std::move(cb));
}

void FrameLoop::RunList(std::vector<std::shared_ptr<Slot>>& list) {
    // Callbacks may register or unregister others; new ones run from the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the slot alive even if its callback registers another and the
        // vector reallocates.
        auto slot = list[i];
        if (slot->alive) slot->cb();
    }
    std::erase_if(list, [](const auto& s) { return !s->alive; });
}

void FrameLoop::Tick() {
    const double t = clock_.MonotonicSeconds() - start_;
    delta_ = std::max(0.0, t - now_);
    now_ = t;
    ++frame_;
    inFrame_ = true;
    // Waits begun by update callbacks need this frame's time: two seconds started at 10 must end
    // at 12, not be counted from the previous frame.
    scheduler_.SetClock(frame_, now_);
    RunList(update_);
    scheduler_.ResumeDue(frame_, now_);
    RunList(endOfFrame_);
    inFrame_ = false;
}

ManualClock& FrameLoop::Manual() {
    auto* manual = dynamic_cast<ManualClock*>(&clock_);
    if (!manual) {
        log_.Error("FrameLoop: RunFrames/RunFor need a ManualClock");
        std::abort();
    }
    return *manual;
}

void FrameLoop::RunFrames(int frames, double dt) {
    auto& clock = Manual();
    for (int i = 0; i < frames; ++i) {
        clock.Advance(dt);
        Tick();
    }
}

void FrameLoop::RunFor(double seconds, double dt) {
    auto& clock = Manual();
    // The small margin keeps rounding from costing an extra frame. Running 1 second with dt 0.3
    // takes four ticks and ends near 1.2; dt must be above zero to get there.
    const double end = now_ + seconds - 1e-9;
    while (now_ < end) {
        clock.Advance(dt);
        Tick();
    }
}

namespace detail {
void OnRootFinished(TaskScope& scope, std::coroutine_handle<> handle, std::exception_ptr error) {
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            scope.scheduler().log().Error(std::string("task failed: ") + e.what());
        } catch (...) {
            scope.scheduler().log().Error("task failed");
        }
    }
    auto& roots = scope.roots_;
    // The handle leaves the list before its frame is destroyed, so DestroyAll cannot destroy it a
    // second time.
    roots.erase(std::remove(roots.begin(), roots.end(), handle), roots.end());
    handle.destroy();
}
}  // namespace detail

void TaskScope::DestroyAll() {
    // Set first, so a Start made while frames are being destroyed discards its task instead of
    // adding a root.
    cancelled_ = true;
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto h : roots) h.destroy();
}

}  // namespace omb
