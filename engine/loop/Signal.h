#pragma once
// Signal<T>: a one-shot value a task can wait for, filled by a callback (a network reply, a
// sensor answer, a player's choice). The waiting task resumes in the next task phase after the
// value arrives, never inside the callback. The callback may outlive the waiting task: setting a
// value nobody waits for any more is harmless.
//
// The signal is only the value: every co_await makes its own wait registration in the awaiting
// frame, holding the value's state alive, so several tasks may await one signal, and a signal kept
// outside the awaiting frame never holds an entry for a frame that is gone.

#include <memory>
#include <optional>
#include <utility>

#include "engine/loop/Task.h"

namespace omb {

template <class T>
class Signal {
    struct State {
        std::optional<T> value;
        bool ready = false;
    };

public:
    Signal() : state_(std::make_shared<State>()) {}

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

    class Awaiter : public detail::WaitAwaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state)
            : WaitAwaiter(WaitEntry::Kind::Signal), state_(std::move(state)) {
            entry_.signalled = &state_->ready;
        }
        bool await_ready() const noexcept { return state_->ready; }
        // A copy: every awaiter of the signal gets the value.
        T await_resume() const { return *state_->value; }

    private:
        std::shared_ptr<State> state_;
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace omb
