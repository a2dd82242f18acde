#pragma once
// Resumes suspended tasks between frames. Every wait a task makes registers one WaitEntry; the entry
// lives inside the waiting coroutine's frame and removes itself when that frame is destroyed, so a
// cancelled task can never be resumed.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace omb {

class TaskScope;
class Log;

struct WaitEntry {
    enum class Kind { NextFrame, Seconds, Until, Signal };
    Kind kind = Kind::NextFrame;
    std::coroutine_handle<> handle;
    TaskScope* scope = nullptr;
    std::int64_t frameRegistered = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    const bool* signalled = nullptr;
    std::size_t index = 0;  // position in the scheduler's list while registered
    bool registered = false;
};

class Scheduler {
public:
    explicit Scheduler(Log& log) : log_(log) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Register(WaitEntry& entry);
    void Unregister(WaitEntry& entry);

    // Resumes every entry registered before this call whose wait is over. Waits registered while
    // this runs are looked at on a later call.
    void ResumeDue(std::int64_t frame, double now);

    std::int64_t Frame() const { return frame_; }
    double Now() const { return now_; }
    std::size_t Waiting() const;
    Log& log() { return log_; }

    // True while some task's code runs (started or resumed), however deep in the call stack.
    bool InTask() const { return running_ > 0; }
    // Marks a task's run for InTask.
    class Running {
    public:
        explicit Running(Scheduler& s) : s_(s) { ++s_.running_; }
        ~Running() { --s_.running_; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        Scheduler& s_;
    };

    // Kept current by the frame loop so that waits registered between frames start from the right time.
    void SetClock(std::int64_t frame, double now) {
        frame_ = frame;
        now_ = now;
    }

private:
    Log& log_;
    std::vector<WaitEntry*> entries_;
    std::int64_t frame_ = 0;
    double now_ = 0.0;
    bool resuming_ = false;
    int running_ = 0;
};

}  // namespace omb
