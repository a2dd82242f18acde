/*
 * Keeps pointers to waiting entries and resumes the due ones in registration order. A removed
 * entry leaves a null in its place, so positions hold still during a pass; the gaps are closed
 * once the pass ends.
 */
#include "engine/loop/Scheduler.h"

#include "engine/loop/Task.h"

namespace omb {

void Scheduler::Register(WaitEntry& entry) {
    entry.frameRegistered = frame_;
    entry.index = entries_.size();
    entry.registered = true;
    entries_.push_back(&entry);
}

void Scheduler::Unregister(WaitEntry& entry) {
    if (!entry.registered) return;
    entries_[entry.index] = nullptr;
    entry.registered = false;
}

std::size_t Scheduler::Waiting() const {
    std::size_t n = 0;
    for (const auto* e : entries_)
        if (e) ++n;
    return n;
}

static bool IsDue(const WaitEntry& e, std::int64_t frame, double now) {
    // A wait registered in frame 7 is first considered in frame 8, so even a zero-second delay
    // gives up one frame.
    if (frame <= e.frameRegistered) return false;
    switch (e.kind) {
        case WaitEntry::Kind::NextFrame: return true;
        case WaitEntry::Kind::Seconds: return now >= e.until;
        case WaitEntry::Kind::Until: return e.predicate && e.predicate();
        case WaitEntry::Kind::Signal: return e.signalled && *e.signalled;
    }
    return false;
}

void Scheduler::ResumeDue(std::int64_t frame, double now) {
    SetClock(frame, now);
    // A task that calls back into this method while being resumed must not start a second pass or
    // compact the list under the first.
    if (resuming_) return;
    resuming_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        WaitEntry* e = entries_[i];
        if (!e) continue;
        if (e->scope && e->scope->Cancelled()) continue;
        if (!IsDue(*e, frame, now)) continue;
        // Detached before resuming, because the resumed task may destroy the frame that holds this
        // entry.
        entries_[i] = nullptr;
        e->registered = false;
        const Running running(*this);
        e->handle.resume();  // may register new entries (appended past `count`) or destroy frames
    }
    // Compact, keeping order and fixing the indices entries hold.
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]) continue;
        entries_[out] = entries_[i];
        entries_[out]->index = out;
        ++out;
    }
    entries_.resize(out);
    resuming_ = false;
}

}  // namespace omb
