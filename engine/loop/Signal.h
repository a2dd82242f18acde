#pragma once
// Signal<T>: a one-shot value a task can wait for, filled by a callback (a network reply, a
// sensor answer, a player's choice). The waiting task resumes in the next task phase after the
// value arrives, never inside the callback. The callback may outlive the waiting task: setting a
// value nobody waits for any more is harmless.

#include <memory>
#include <optional>
#include <utility>

#include "engine/loop/Task.h"

namespace omb {

template <class T>
class Signal : public detail::WaitAwaiter {
public:
    Signal() : state_(std::make_shared<State>()) {
        entry_.kind = WaitEntry::Kind::Signal;
        entry_.signalled = &state_->ready;
    }

    // A callable that delivers the value; later calls after the first are ignored.
    auto Setter() const {
        return [weak = std::weak_ptr<State>(state_)](T value) {
            if (auto s = weak.lock(); s && !s->ready) {
                s->value = std::move(value);
                s->ready = true;
            }
        };
    }
    bool Ready() const { return state_->ready; }

    bool await_ready() const noexcept { return state_->ready; }
    T await_resume() { return std::move(*state_->value); }

private:
    struct State {
        std::optional<T> value;
        bool ready = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace omb
