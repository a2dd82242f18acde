/*
 * Runs coroutine tasks on a frame loop driven by a manual clock, then checks the scaled clock, the
 * seconds timer and the shuffle. A task started in a TaskScope runs at once up to its first wait;
 * the scheduler then resumes it in the task phase of a later frame, after the update callbacks. A
 * Signal carries a value from a callback to the tasks awaiting it. Destroying or cancelling a
 * scope ends its tasks without resuming them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Shuffle.h"
#include "engine/loop/Signal.h"
#include "engine/loop/Task.h"
#include "engine/loop/UtilTimer.h"

namespace omb {
namespace {

// Declaration order matters: the loop is built on clock and log, and the scope on the loop's
// scheduler. Members are destroyed in reverse, so the scope and its suspended tasks go while the
// scheduler still exists.
struct LoopFixture : ::testing::Test {
    ManualClock clock;
    MemoryLog log;
    FrameLoop loop{clock, log};
    TaskScope scope{loop.scheduler()};
    std::vector<std::string> trace;
};

TEST_F(LoopFixture, UpdatePhaseRunsBeforeDueTasksEveryFrame) {
    auto reg = loop.OnUpdate([&] { trace.push_back("update" + std::to_string(loop.Frame())); });
    // The lambda captures nothing and takes its state as parameters. Parameters are kept in the
    // coroutine frame, whereas captures would live in the closure, a temporary that is gone once
    // this statement ends and the task is still suspended.
    scope.Start([](std::vector<std::string>& t, FrameLoop& l) -> Task<> {
        t.push_back("start");
        co_await NextFrame();
        t.push_back("task" + std::to_string(l.Frame()));
        co_await NextFrame();
        t.push_back("task" + std::to_string(l.Frame()));
    }(trace, loop));
    loop.RunFrames(3);
    // "start" precedes the first frame because Start runs the task up to its first wait. The task
    // ends in frame 2, so frame 3 leaves only its update entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "update1", "task1", "update2", "task2", "update3"}));
    EXPECT_EQ(scope.Running(), 0u);
}

TEST_F(LoopFixture, WaitSecondsFollowsTheVirtualClock) {
    double resumedAt = -1;
    scope.Start([](double& at, FrameLoop& l) -> Task<> {
        co_await WaitSeconds(2.0);
        at = l.Now();
    }(resumedAt, loop));
    // The clock stops at 1.9, short of the 2.0 wait, so the marker -1 must still be there. The 0.2
    // that follows carries it past.
    loop.RunFor(1.9, 0.1);
    EXPECT_LT(resumedAt, 0);
    loop.RunFor(0.2, 0.1);
    EXPECT_NEAR(resumedAt, 2.0, 1e-6);
}

TEST_F(LoopFixture, WaitUntilChecksOncePerFrameAndNeverInTheSameFrame) {
    bool flag = true;
    int resumedFrame = 0;
    scope.Start([](bool& f, int& frame, FrameLoop& l) -> Task<> {
        co_await WaitUntil([&f] { return f; });
        frame = static_cast<int>(l.Frame());
    }(flag, resumedFrame, loop));
    EXPECT_EQ(resumedFrame, 0);  // a true predicate still waits for a frame
    loop.RunFrames(1);
    EXPECT_EQ(resumedFrame, 1);
}

// Counts its live copies in a counter of the test's.
struct Counted {
    explicit Counted(int& live) : live_(&live) { ++*live_; }
    // Declaring the copy constructor suppresses the implicit move, so a moved predicate is counted
    // as a copy too and the balance stays exact.
    Counted(const Counted& other) : live_(other.live_) { ++*live_; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --*live_; }
    int* live_;
};

// A predicate holding something by value (a reference to a scene object, a text), named before the
// wait as WaitUntil asks: every copy made is destroyed exactly once.
TEST_F(LoopFixture, WhatAWaitUntilPredicateHoldsByValueIsReleasedOnce) {
    int live = 0;
    bool flag = false;
    scope.Start([](int& n, bool& f) -> Task<> {
        const auto listo = [held = Counted(n), &f] { return f; };
        co_await WaitUntil(listo);
    }(live, flag));
    loop.RunFrames(2);
    // A negative count would mean that some copy was destroyed twice. How many copies the wait
    // makes is left open; only the final zero is fixed.
    EXPECT_GE(live, 0);
    flag = true;
    loop.RunFrames(2);
    EXPECT_EQ(scope.Running(), 0u);
    EXPECT_EQ(live, 0);
}

Task<int> Twice(int x) {
    co_await NextFrame();
    co_return 2 * x;
}
// The throw comes after a wait, so the error arises while the scheduler is resuming the task and
// has to travel to the awaiting one from there.
Task<int> Fails() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(LoopFixture, AwaitingATaskReturnsItsValueAndItsError) {
    int value = 0;
    std::string caught;
    scope.Start([](int& v, std::string& c) -> Task<> {
        v = co_await Twice(21);
        try {
            (void)co_await Fails();
        } catch (const std::exception& e) {
            c = e.what();
        }
    }(value, caught));
    // The two nested tasks run one after the other and each waits for a frame, so two frames are
    // the least this can take.
    loop.RunFrames(3);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(caught, "boom");
}

TEST_F(LoopFixture, UncaughtErrorInARootTaskIsLoggedAndTheTaskEnds) {
    scope.Start([]() -> Task<> { (void)co_await Fails(); }());
    loop.RunFrames(2);
    // A root task has no awaiting task to receive the exception, so its what() text ends up in the
    // log and the scope stops counting the task.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "task failed: boom"));
    EXPECT_EQ(scope.Running(), 0u);
}

TEST_F(LoopFixture, SignalResumesInTheTaskPhaseNotInsideTheCallback) {
    Signal<std::string> reply;
    auto set = reply.Setter();
    std::string got;
    scope.Start([](Signal<std::string>& r, std::string& g) -> Task<> { g = co_await r; }(reply, got));
    set("done");
    // Setting the value does not run the waiting task; that happens in the next frame. Code that
    // calls a setter can therefore rely on its own state not changing under it.
    EXPECT_EQ(got, "");
    loop.RunFrames(1);
    EXPECT_EQ(got, "done");
    set("again");  // later values are ignored
    EXPECT_EQ(got, "done");
}

TEST_F(LoopFixture, DestroyedScopeNeverResumesItsTasksAndLateCallbacksAreHarmless) {
    bool resumed = false;
    std::function<void(int)> late;
    {
        // The signal lives inside the task's frame and dies with this scope, while `late` keeps
        // its setter. The call after the block thus reaches a setter whose signal is gone, and
        // must do nothing.
        TaskScope owner(loop.scheduler());
        owner.Start([](bool& r, std::function<void(int)>& cb) -> Task<> {
            Signal<int> s;
            cb = s.Setter();
            (void)co_await Twice(1);  // nested frames are freed too
            (void)co_await s;
            r = true;
        }(resumed, late));
        loop.RunFrames(1);
        EXPECT_EQ(loop.scheduler().Waiting(), 1u);
    }
    EXPECT_EQ(loop.scheduler().Waiting(), 0u);
    late(5);
    loop.RunFrames(3);
    EXPECT_FALSE(resumed);
}

TEST_F(LoopFixture, ASignalKeptOutsideTheFrameHoldsNoWaitOfADestroyedScope) {
    Signal<int> reply;  // outlives the awaiting task and its scope
    auto set = reply.Setter();
    bool resumed = false;
    {
        TaskScope owner(loop.scheduler());
        owner.Start([](Signal<int>& r, bool& done) -> Task<> {
            (void)co_await r;
            done = true;
        }(reply, resumed));
        EXPECT_EQ(loop.scheduler().Waiting(), 1u);
    }
    // Here the signal survives and the task does not, the reverse of the previous test. If the
    // wait were still registered, setting the value would resume a destroyed frame.
    EXPECT_EQ(loop.scheduler().Waiting(), 0u);
    set(1);
    loop.RunFrames(2);  // nothing left to resume, nor a scope to ask about
    EXPECT_FALSE(resumed);
    // A value set with nobody waiting is still stored.
    EXPECT_TRUE(reply.Ready());
}

TEST_F(LoopFixture, EveryTaskAwaitingOneSignalGetsTheValue) {
    Signal<std::string> reply;
    auto set = reply.Setter();
    std::vector<std::string> got;
    const auto waiter = [](Signal<std::string>& r, std::vector<std::string>& g) -> Task<> { g.push_back(co_await r); };
    scope.Start(waiter(reply, got));
    scope.Start(waiter(reply, got));
    EXPECT_EQ(loop.scheduler().Waiting(), 2u);  // one wait each
    set("ok");
    loop.RunFrames(1);
    // Both tasks get the whole text, so awaiting a signal does not use up its value.
    EXPECT_EQ(got, (std::vector<std::string>{"ok", "ok"}));
    scope.Start(waiter(reply, got));  // already there: no wait at all
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(scope.Running(), 0u);
}

TEST_F(LoopFixture, AWaitValueCanBeKeptAndAwaitedAgain) {
    std::vector<double> at;
    scope.Start([](std::vector<double>& times, FrameLoop& l) -> Task<> {
        // The object holds a duration, not a deadline: each co_await counts from the moment it
        // begins, giving 0 + 1 = 1 and then 1 + 1 = 2.
        const WaitSeconds pause(1.0);
        co_await pause;
        times.push_back(l.Now());
        co_await pause;
        times.push_back(l.Now());
    }(at, loop));
    loop.RunFor(2.5, 0.5);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 1e-9);
    EXPECT_NEAR(at[1], 2.0, 1e-9);
}

TEST_F(LoopFixture, CancelFromInsideATaskStopsItsSiblingsAtOnce) {
    TaskScope owner(loop.scheduler());
    int siblingRuns = 0;
    // The cancelling task must be started first. Both tasks are due in frame 1 and resume in
    // starting order, so the sibling is cancelled before its first increment.
    owner.Start([](TaskScope& o) -> Task<> {
        co_await NextFrame();
        o.Cancel();
    }(owner));
    owner.Start([](int& runs) -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++runs;
        }
    }(siblingRuns));
    loop.RunFrames(5);
    EXPECT_EQ(siblingRuns, 0);  // cancelled earlier in the same task phase
}

TEST(ScaledClock, MovesFromItsStartAtItsSpeedInBothTimes) {
    ManualClock base(1'000'000);
    base.Advance(5.0);  // what passed before it was made does not count
    const ScaledClock fast(base, 60.0);
    // The scaled clock starts from the base's current readings, 1'005'000 ms and 5.0 s; only later
    // progress is multiplied.
    EXPECT_EQ(fast.WallMillis(), base.WallMillis());
    EXPECT_DOUBLE_EQ(fast.MonotonicSeconds(), base.MonotonicSeconds());
    base.Advance(2.5);
    // 2.5 s at speed 60 is 150 s, or 150'000 ms. The wall-only second below adds 60'000 more,
    // hence 210'000.
    EXPECT_EQ(fast.WallMillis(), 1'005'000 + 150'000);
    EXPECT_DOUBLE_EQ(fast.MonotonicSeconds(), 5.0 + 150.0);
    base.AdvanceWallOnly(1.0);  // a suspended device: only the wall clock, sped up as well
    EXPECT_EQ(fast.WallMillis(), 1'005'000 + 210'000);
}

TEST(UtilTimer, CountsWholeSecondsOfTheDeviceClockIncludingBackgroundTime) {
    ManualClock clock;
    UtilTimer plain(clock);
    UtilTimer limited(clock, 10);
    // The third argument is time already counted at the start, so this timer reads 8 and needs
    // just 2 more seconds to reach its limit of 10.
    UtilTimer setBack(clock, 10, 8);
    EXPECT_EQ(plain.tiempoExtra, 0);
    // Without a limit the timer reports itself as finished from the outset.
    EXPECT_TRUE(plain.TemporizadorACero());
    EXPECT_EQ(setBack.GetTime(), 8);
    clock.Advance(1.999);
    EXPECT_EQ(limited.GetTime(), 1);
    EXPECT_FALSE(limited.TemporizadorACero());
    // The comma operator moves the clock before the check. 1.999 s had counted as 1 whole second;
    // the extra 0.001 completes the second one.
    EXPECT_TRUE((clock.AdvanceWallOnly(0.001), setBack.TemporizadorACero()));  // 8 + 2 = limit
    clock.AdvanceWallOnly(8.0);  // suspended app: no frames, the wall clock runs on
    EXPECT_EQ(limited.GetTime(), 10);
    EXPECT_TRUE(limited.TemporizadorACero());
    clock.SetWallMillis(clock.WallMillis() - 60'000);  // clock set back: stays reached
    EXPECT_TRUE(limited.TemporizadorACero());
}

TEST(Shuffle, IsAnUnbiasedPermutation) {
    std::mt19937 rng(7);
    std::map<std::vector<int>, int> seen;
    const int runs = 60000;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> v{1, 2, 3};
        Shuffle(v, rng);
        ++seen[v];
    }
    // The map holds only orders that occurred, so the size is checked first: an order that never
    // came up would be absent from the loop below.
    ASSERT_EQ(seen.size(), 6u);  // a biased variant (k in [0, n-1)) cannot reach every order
    // 60000 runs over 6 orders give 10000 each, with 1000 allowed either way. The fixed seed makes
    // the counts repeat from run to run.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, runs / 6, runs / 60);
    // With no element or a single one there is nothing to swap. A bound computed as size() - 1
    // would wrap around on the empty vector.
    std::vector<int> empty, one{5};
    Shuffle(empty, rng);
    Shuffle(one, rng);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(Shuffle, SameSeedSameOrder) {
    std::mt19937 a(99), b(99);
    std::vector<int> x{1, 2, 3, 4, 5, 6, 7, 8}, y = x;
    Shuffle(x, a);
    Shuffle(y, b);
    EXPECT_EQ(x, y);
}

}  // namespace
}  // namespace omb
