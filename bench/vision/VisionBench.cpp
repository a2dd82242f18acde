// One 640×480 camera frame searched against five targets on one core: the work the recognition
// thread does per frame (features of the frame, matching against every target, the homography).

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "engine/vision/RecognitionWorker.h"
#include "tests/fixtures/vision/VisionPictures.h"

namespace {

using namespace omb;

vision::ImageTracker FiveTargets() {
    vision::ImageTracker tracker;
    for (int seed = 1; seed <= 5; ++seed) {
        const QImage g = vision::GrayForSearch(fixtures::ToQImage(fixtures::PaintedTarget(seed)), 0);
        tracker.AddTarget("t" + std::to_string(seed), vision::ViewOf(g));
    }
    return tracker;
}

void SearchFrame(benchmark::State& state, bool targetInView) {
    cv::setNumThreads(1);
    const vision::ImageTracker tracker = FiveTargets();
    const cv::Mat background = fixtures::PaintedTarget(200, 640, 480);
    const cv::Mat frame =
        targetInView ? fixtures::SeenInFrame(fixtures::PaintedTarget(3), background, {.tiltYDeg = 25, .noise = 6})
                     : background;
    const QImage gray = vision::GrayForSearch(fixtures::ToQImage(frame), 640);
    for (auto _ : state) benchmark::DoNotOptimize(tracker.Match(vision::ViewOf(gray)));
}

void TargetInView(benchmark::State& state) {
    SearchFrame(state, true);
}
void NoTargetInView(benchmark::State& state) {
    SearchFrame(state, false);
}

void TargetFeatures(benchmark::State& state) {
    cv::setNumThreads(1);
    const QImage g = vision::GrayForSearch(fixtures::ToQImage(fixtures::PaintedTarget(1, 1200, 900)), 0);
    for (auto _ : state) {
        vision::ImageTracker tracker;
        benchmark::DoNotOptimize(tracker.AddTarget("t", vision::ViewOf(g)));
    }
}

}  // namespace

BENCHMARK(TargetInView)->Unit(benchmark::kMillisecond);
BENCHMARK(NoTargetInView)->Unit(benchmark::kMillisecond);
BENCHMARK(TargetFeatures)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
