// One frame of the loop: empty, and with a realistic menu-sized scene (a few hundred nodes, a few
// dozen waiting steps).
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/scene/App.h"

namespace omb {
namespace {

void BM_EmptyFrame(benchmark::State& state) {
    ManualClock clock;
    MemoryLog log;
    App app(clock, log, 1);
    for (auto _ : state) {
        // The clock moves only by hand, so every tick is given the same 1/60 s step however long
        // the real frame took.
        clock.Advance(1.0 / 60.0);
        app.loop().Tick();
    }
}
BENCHMARK(BM_EmptyFrame);

// Gives a frame both kinds of work: an Update call, and a task that Start leaves suspended in a
// wait.
class Ticker : public Component {
protected:
    void Update(double dt) override { elapsed_ += dt; }
    void Start() override {
        // The lambda must capture nothing: its closure dies at the end of this statement, while
        // the coroutine lives on.
        StartTask([]() -> Task<> {
            // At 1/60 s a frame this wait would need 6e10 frames to end, so the task stays waiting
            // throughout.
            for (;;) co_await WaitSeconds(1e9);
        }());
    }

private:
    double elapsed_ = 0;
};

void BM_MenuSizedFrame(benchmark::State& state) {
    ManualClock clock;
    MemoryLog log;
    App app(clock, log, 1);
    app.scenes().Register("menu", [](Scene& s) {
        auto& canvas = s.AddRoot("Canvas");
        for (int panel = 0; panel < 10; ++panel) {
            auto& p = canvas.AddChild("Panel" + std::to_string(panel), panel % 2 == 0);
            for (int n = 0; n < 30; ++n) {
                auto& node = p.AddChild("Node" + std::to_string(n));
                // Hits n = 0, 10 and 20: three per panel, 30 tickers among 300 nodes.
                if (n % 10 == 0) node.AddComponent<Ticker>();
            }
        }
    });
    app.scenes().Load("menu");
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        app.loop().Tick();
    }
}
BENCHMARK(BM_MenuSizedFrame);

}  // namespace
}  // namespace omb

BENCHMARK_MAIN();
