#pragma once
// Task<T>: the coroutine type of every asynchronous step (requests, waits, sequences).
//
// - Lazy: nothing runs until the task is started by a TaskScope (runs at once up to its first
//   wait) or awaited by another task (runs at once, and the awaiting task continues when it ends).
// - Waits: co_await NextFrame(), WaitSeconds(s), WaitUntil(pred), a Signal (see Signal.h), or
//   another Task (moved in: it then belongs to the awaiting frame). Every co_await keeps its wait
//   registration in the awaiting frame. Every resumption happens in the frame loop's task phase.
// - Ownership: a started task belongs to its TaskScope (one per component). Destroying or
//   cancelling the scope destroys the coroutine frames without resuming them, so a step started by
//   a dead screen never calls back into it.
// - An exception escaping a task is caught at the task boundary: an awaiting task sees it rethrown
//   from co_await; a root task logs it as an error and ends.

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/loop/Scheduler.h"

namespace omb {

class TaskScope;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    Scheduler* scheduler = nullptr;
    TaskScope* scope = nullptr;
    std::exception_ptr error;
    bool root = false;
};

void OnRootFinished(TaskScope& scope, std::coroutine_handle<> handle, std::exception_ptr error);

template <class Promise>
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.root && p.scope) OnRootFinished(*p.scope, h, p.error);  // destroys h
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
struct Promise;

template <class T>
struct ValueHolder {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
};
template <>
struct ValueHolder<void> {
    void return_void() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase, detail::ValueHolder<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
        void unhandled_exception() { this->error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return handle_ && handle_.done(); }

    // Awaiting a task moves its frame into the awaiting frame (co_await std::move(task) for a named
    // one): it runs now, inheriting the awaiting task's scheduler and scope, the awaiting task
    // continues (symmetric transfer) when it finishes, and it dies with the awaiting frame.
    class Awaiter {
    public:
        explicit Awaiter(Handle h) : handle_(h) {}
        Awaiter(Awaiter&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Awaiter& operator=(Awaiter&&) = delete;
        ~Awaiter() {
            if (handle_) handle_.destroy();
        }
        bool await_ready() const noexcept { return !handle_ || handle_.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            auto& child = handle_.promise();
            child.continuation = parent;
            child.scheduler = parent.promise().scheduler;
            child.scope = parent.promise().scope;
            return handle_;
        }
        T await_resume() {
            if (!handle_) throw std::logic_error("awaited an empty task");
            auto& p = handle_.promise();
            if (p.error) std::rethrow_exception(p.error);
            if constexpr (!std::is_void_v<T>) return std::move(*p.value);
        }

    private:
        Handle handle_;
    };
    Awaiter operator co_await() && noexcept { return Awaiter(Release()); }
    // A task held outside the awaiting frame would outlive it: move it in.
    void operator co_await() & = delete;

    // For TaskScope: hands the frame over.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Owns started tasks. Destroying the scope (with its component) destroys every frame unresumed.
class TaskScope {
public:
    explicit TaskScope(Scheduler& scheduler) : scheduler_(scheduler) {}
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { DestroyAll(); }

    // Runs the task now up to its first wait; it then continues in the frame loop's task phase.
    template <class T>
    void Start(Task<T> task) {
        auto h = task.Release();
        if (!h) return;
        if (cancelled_) {
            h.destroy();
            return;
        }
        auto& p = h.promise();
        p.scheduler = &scheduler_;
        p.scope = this;
        p.root = true;
        roots_.push_back(h);
        const Scheduler::Running running(scheduler_);
        h.resume();
    }

    // Stops every task at once: none is resumed again; the frames are freed by DestroyAll or the
    // destructor. Safe to call from inside one of this scope's own tasks.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    // Frees every frame. Must not run while one of these tasks is executing.
    void DestroyAll();
    std::size_t Running() const { return roots_.size(); }
    Scheduler& scheduler() { return scheduler_; }

private:
    friend void detail::OnRootFinished(TaskScope&, std::coroutine_handle<>, std::exception_ptr);
    Scheduler& scheduler_;
    std::vector<std::coroutine_handle<>> roots_;
    bool cancelled_ = false;
};

// ---- Awaitables -------------------------------------------------------------------------------

namespace detail {
template <class P>
Scheduler& SchedulerOf(std::coroutine_handle<P> h) {
    return *h.promise().scheduler;
}
template <class P>
TaskScope* ScopeOf(std::coroutine_handle<P> h) {
    return h.promise().scope;
}

// The wait registration of one co_await: it lives in the awaiting coroutine's frame (as the
// temporary the co_await makes), registers on suspend and unregisters when resumed or destroyed, so
// a destroyed frame never leaves an entry behind.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitEntry::Kind kind, double delay = 0.0, std::function<bool()> predicate = {})
        : delay_(delay) {
        entry_.kind = kind;
        entry_.predicate = std::move(predicate);
    }
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(WaitAwaiter&&) = delete;
    // Only before suspending (a fresh awaiter handed out by operator co_await).
    WaitAwaiter(WaitAwaiter&& o) noexcept : entry_(std::move(o.entry_)), delay_(o.delay_) { entry_.registered = false; }
    ~WaitAwaiter() {
        if (entry_.registered && scheduler_) scheduler_->Unregister(entry_);
    }
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        scheduler_ = &SchedulerOf(h);
        entry_.handle = h;
        entry_.scope = ScopeOf(h);
        if (entry_.kind == WaitEntry::Kind::Seconds) entry_.until = scheduler_->Now() + delay_;
        scheduler_->Register(entry_);
    }
    void await_resume() const noexcept {}

protected:
    WaitEntry entry_;
    double delay_;
    Scheduler* scheduler_ = nullptr;
};
}  // namespace detail

// The awaitables below are plain values: each co_await makes its own registration in the awaiting
// frame, so one value may be awaited by several tasks, or kept and awaited again.

// Resumes in the next frame's task phase.
class NextFrame {
public:
    detail::WaitAwaiter operator co_await() const { return detail::WaitAwaiter(WaitEntry::Kind::NextFrame); }
};

// Resumes in the first frame whose app time is at least `seconds` later (and never in the same frame).
class WaitSeconds {
public:
    explicit WaitSeconds(double seconds) : seconds_(seconds) {}
    detail::WaitAwaiter operator co_await() const { return detail::WaitAwaiter(WaitEntry::Kind::Seconds, seconds_); }

private:
    double seconds_;
};

// Resumes in the first later frame in which the predicate holds (checked once per frame).
//
// A lambda written in the co_await expression must hold only references, pointers and plain
// values: GCC 12 destroys such a lambda twice, which releases what it holds by value (a scene
// object's reference, a text) one time too many. Name a predicate that holds more first:
//     const auto cerrado = [ref = RefTo(cartel)] { return !ref.get(); };
//     co_await WaitUntil(cerrado);
class WaitUntil {
public:
    template <class Predicate>
    explicit WaitUntil(Predicate&& predicate) : predicate_(std::forward<Predicate>(predicate)) {
        static_assert(std::is_lvalue_reference_v<Predicate> ||
                          std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                      "a predicate made in the co_await expression may hold only references, pointers and "
                      "plain values; name it first (see WaitUntil)");
    }
    detail::WaitAwaiter operator co_await() const {
        return detail::WaitAwaiter(WaitEntry::Kind::Until, 0.0, predicate_);
    }

private:
    std::function<bool()> predicate_;
};

}  // namespace omb
