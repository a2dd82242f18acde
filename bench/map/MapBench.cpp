// The map's per-frame costs: drawing one tile of the plan, and painting the whole map picture
// (what a drag or a new position costs in the frame it happens).
#include <benchmark/benchmark.h>

#include "app/map/MapPicture.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/net/FakeTransport.h"

namespace {

void DrawnTile(benchmark::State& state) {
    int x = 32235;
    for (auto _ : state) benchmark::DoNotOptimize(omb::map::DrawBackgroundTile({16, x++ % 65536, 24017}));
}
BENCHMARK(DrawnTile)->Unit(benchmark::kMicrosecond);

// Arg 1: a frame of a turning picture (painted fast); arg 0: the picture once it settles.
void PaintWholeMap(benchmark::State& state) {
    omb::ManualClock clock;
    omb::MemoryLog log;
    omb::net::FakeTransport transport(clock);
    omb::map::TileSource tiles(transport, log, {});
    omb::map::MapFrame frame;
    frame.centre = {43.3238, -1.9842};
    frame.metresPerPixel = 400.0 / 1440.0;
    frame.player = omb::GeoPoint{43.3235, -1.9852};
    frame.target = omb::GeoPoint{43.3243, -1.9844};
    frame.route = {*frame.player, *frame.target};
    frame.moving = state.range(0) != 0;
    // Every tile at hand first: the cost measured is the painting.
    for (int i = 0; i < 100; ++i) {
        omb::map::PaintMap(frame, tiles, 0);
        tiles.Pump(0);
    }
    for (auto _ : state) {
        frame.yaw += 1.0;
        benchmark::DoNotOptimize(omb::map::PaintMap(frame, tiles, 0));
    }
}
BENCHMARK(PaintWholeMap)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
