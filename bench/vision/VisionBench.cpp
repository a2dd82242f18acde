// One 640×480 camera frame searched against five targets on one core: the work the recognition
// thread does per frame (features of the frame, matching against every target, the homography).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

QImage Gray(const cv::Mat& bgr) {
    return vision::GrayForSearch(fixtures::ToQImage(bgr), vision::RecognitionWorker::kSearchLongSide);
}

void SearchFrame(benchmark::State& state, bool targetInView) {
    cv::setNumThreads(1);
    const vision::ImageTracker tracker = FiveTargets();
    const cv::Mat background = fixtures::PaintedTarget(200, 640, 480);
    const cv::Mat frame =
        targetInView ? fixtures::SeenInFrame(fixtures::PaintedTarget(3), background, {.tiltYDeg = 25, .noise = 6})
                     : background;
    const QImage gray = Gray(frame);
    for (auto _ : state) benchmark::DoNotOptimize(tracker.Match(vision::ViewOf(gray)));
}

void TargetInView(benchmark::State& state) {
    SearchFrame(state, true);
}
void NoTargetInView(benchmark::State& state) {
    SearchFrame(state, false);
}

// A walk past many different frames, as a camera gives them: every other one holds one of the
// targets (size, roll and turn varying), the others only clutter. Reports the median and the
// 90th percentile of the time per frame, and the share of frames with a target that were found.
void FrameMix(benchmark::State& state) {
    cv::setNumThreads(1);
    const vision::ImageTracker tracker = FiveTargets();
    std::vector<QImage> frames;
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) {
        const cv::Mat background = fixtures::PaintedTarget(200 + i, 640, 480);
        if (i % 2) {
            frames.push_back(Gray(background));
            continue;
        }
        const fixtures::Pose pose{.scale = 0.6f + 0.03f * static_cast<float>(i % 40),
                                  .rollDeg = static_cast<float>(i * 17 % 360),
                                  .tiltXDeg = static_cast<float>(i % 7 * 10 - 30),
                                  .tiltYDeg = static_cast<float>(i % 5 * 10 - 20),
                                  .blurSigma = static_cast<float>(i % 3) * 0.5f,
                                  .noise = 6};
        frames.push_back(Gray(fixtures::SeenInFrame(fixtures::PaintedTarget(1 + i % 5), background, pose)));
    }
    std::vector<double> ms;
    int withTarget = 0, found = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto d = tracker.Match(vision::ViewOf(frames[next]));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (next % 2 == 0) {
            ++withTarget;
            found += d && d->target == "t" + std::to_string(1 + next % 5) ? 1 : 0;
        }
        next = (next + 1) % frames.size();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["found"] = withTarget ? static_cast<double>(found) / withTarget : 0;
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
BENCHMARK(FrameMix)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(TargetFeatures)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
