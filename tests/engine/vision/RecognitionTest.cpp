// Recognition on painted frames: the target under tilt, scale, roll, blur and noise is found where
// it lies; other pictures and plain textures are never taken for a target.

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "engine/vision/RecognitionWorker.h"
#include "tests/fixtures/vision/VisionPictures.h"

namespace omb::vision {
namespace {

using fixtures::Pose;

// These seeds paint the pictures to be found. Backgrounds and foreign pictures use 101 to 103,
// 1000 and up and 5000 and up; a shared number would put a real target where none is expected.
constexpr int kTargetSeeds[] = {1, 2, 3};

// Targets and frames both pass through here, so they are compared at the size the worker uses too.
QImage Gray(const cv::Mat& bgr) {
    return GrayForSearch(fixtures::ToQImage(bgr), RecognitionWorker::kSearchLongSide);
}

ImageTracker Tracker() {
    ImageTracker tracker;
    for (int seed : kTargetSeeds) {
        const QImage g = Gray(fixtures::PaintedTarget(seed));
        // AddTarget returns the number of features. A target with too few would make the later
        // failures look like faults of the matching.
        EXPECT_GT(tracker.AddTarget("t" + std::to_string(seed), ViewOf(g)), ImageTracker::kFewFeatures);
    }
    return tracker;
}

struct PoseCase {
    const char* id;
    Pose pose;
};

// Fields left out keep Pose's defaults, so a row names only what differs. The named ones must
// follow the order in which Pose declares them, or the table does not compile.
const PoseCase kPoses[] = {
    {"front", {}},
    {"tilt_back_40", {.tiltXDeg = 40}},
    {"tilt_forward_40", {.tiltXDeg = -40}},
    {"turn_left_40", {.tiltYDeg = 40}},
    {"turn_right_40", {.tiltYDeg = -40}},
    {"tilt_both_30", {.tiltXDeg = 30, .tiltYDeg = -30}},
    {"half_size", {.scale = 0.5f}},
    {"half_size_tilted", {.scale = 0.5f, .tiltYDeg = 30}},
    {"three_quarters", {.scale = 0.75f, .shiftX = -120, .shiftY = 80}},
    {"one_and_half", {.scale = 1.5f}},
    {"double_size", {.scale = 2.0f}},
    {"double_size_tilted", {.scale = 2.0f, .tiltXDeg = 25}},
    {"roll_30", {.rollDeg = 30}},
    {"roll_90", {.rollDeg = 90}},
    {"upside_down", {.rollDeg = 180}},
    {"roll_250_tilted", {.rollDeg = 250, .tiltXDeg = 30}},
    {"blur_1_5", {.blurSigma = 1.5f}},
    {"blur_2_5", {.blurSigma = 2.5f}},
    {"noise_12", {.noise = 12}},
    {"noise_20_blur_1", {.blurSigma = 1, .noise = 20}},
    {"everything", {.scale = 0.8f, .rollDeg = 20, .tiltXDeg = -30, .tiltYDeg = 20, .blurSigma = 1.2f, .noise = 10}},
};

float Distance(Point a, cv::Point2f b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(Recognition, FindsEveryTargetUnderEveryPoseWhereItLies) {
    const ImageTracker tracker = Tracker();
    int found = 0, tried = 0;
    for (int seed : kTargetSeeds) {
        const cv::Mat target = fixtures::PaintedTarget(seed);
        // The background depends on the seed alone, so between two rows only the pose changes.
        for (const PoseCase& c : kPoses) {
            // Clutter around the target: another painted picture, not one of the targets.
            const cv::Mat background = fixtures::PaintedTarget(100 + seed, 640, 480);
            std::vector<cv::Point2f> corners;
            const QImage frame = Gray(fixtures::SeenInFrame(target, background, c.pose, &corners));
            const auto d = tracker.Match(ViewOf(frame));
            ++tried;
            const std::string name = "t" + std::to_string(seed);
            // A frame taken for another target fails like one not found. The rest is skipped
            // because d may be empty, and the loop goes on so that the rate at the end covers
            // every frame.
            if (!d || d->target != name) {
                ADD_FAILURE() << c.id << " target " << name << ": " << (d ? "took it for " + d->target : "not found");
                continue;
            }
            ++found;
            // Pixels: 8% of the side, and never below 18 (a far picture is only some 140 px wide).
            const float tolerance = std::max(18.f, 0.08f * 280 * c.pose.scale);
            // Corners are compared by index, so an outline found in the right place but turned by
            // a quarter fails too.
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_LT(Distance(d->corners[i], corners[i]), tolerance) << c.id << " corner " << i;
        }
    }
    std::printf("recognition rate: %d of %d posed frames (%.1f%%)\n", found, tried, 100.0 * found / tried);
}

TEST(Recognition, NoTargetInOtherPicturesOrPlainTextures) {
    const ImageTracker tracker = Tracker();
    int falsePositives = 0, frames = 0;
    // Other painted pictures, posed as a target would be, over clutter.
    for (int i = 0; i < 110; ++i) {
        // The remainders spread the poses without randomness: scales 0.6 to 1.8, tilts -40 to 40,
        // noise 0, 6 or 12. For i = 10 they give scale 1.6, roll 10, tilt -30 and noise 6. Scale
        // and tilt repeat together only after 117 steps, more than the 110 used.
        const Pose pose{.scale = 0.6f + 0.1f * static_cast<float>(i % 13),
                        .rollDeg = static_cast<float>(i * 37 % 360),
                        .tiltXDeg = static_cast<float>(i % 9 * 10 - 40),
                        .noise = static_cast<float>(i % 3 * 6)};
        const cv::Mat frame =
            fixtures::SeenInFrame(fixtures::PaintedTarget(1000 + i), fixtures::PaintedTarget(5000 + i, 640, 480), pose);
        const auto d = tracker.Match(ViewOf(Gray(frame)));
        ++frames;
        if (d) {
            ++falsePositives;
            ADD_FAILURE() << "picture " << 1000 + i << " taken for " << d->target << " with " << d->inliers
                          << " inliers";
        }
    }
    // Plain textures: noise, blurred noise, gradients, stripes, checkerboards, flat colour.
    for (int i = 0; i < 90; ++i) {
        // Fifteen of each of the six kinds, each with its own seed.
        const auto d = tracker.Match(ViewOf(Gray(fixtures::PlainTexture(i % 6, i))));
        ++frames;
        if (d) {
            ++falsePositives;
            ADD_FAILURE() << "texture " << i % 6 << " seed " << i << " taken for " << d->target;
        }
    }
    std::printf("false positives: %d of %d negative frames\n", falsePositives, frames);
    // The 110 pictures and 90 textures make exactly 200; this fails if someone shortens a loop.
    EXPECT_GE(frames, 200);
}

TEST(Recognition, FeaturelessPictureIsNotATarget) {
    ImageTracker tracker;
    const QImage flat = Gray(fixtures::PlainTexture(5, 1, 400, 300));
    // A picture without features is refused and not stored, and a tracker left without targets
    // finds nothing, even in a rich picture.
    EXPECT_EQ(tracker.AddTarget("flat", ViewOf(flat)), 0);
    EXPECT_EQ(tracker.TargetCount(), 0u);
    EXPECT_FALSE(tracker.Match(ViewOf(Gray(fixtures::PaintedTarget(1, 640, 480)))));
}

TEST(Recognition, SaneOutlineRejectsFoldsSliversAndSpecks) {
    struct Case {
        const char* id;
        std::array<Point, 4> c;
        bool sane;
    };
    // The speck covers 100 pixels and the sliver 1600, both under 1% of the frame, which is 3072.
    // The concave outline has 10000 and the collapsed one 32000, so size can't be what rules those
    // out; their shape must. The bow tie has the square's corners in an order that makes two sides
    // cross.
    const Case cases[] = {
        {"square", {{{100, 100}, {300, 100}, {300, 300}, {100, 300}}}, true},
        {"perspective", {{{120, 100}, {280, 130}, {280, 270}, {120, 300}}}, true},
        {"bow_tie", {{{100, 100}, {300, 300}, {300, 100}, {100, 300}}}, false},
        {"sliver", {{{100, 100}, {500, 100}, {500, 104}, {100, 104}}}, false},
        {"speck", {{{100, 100}, {110, 100}, {110, 110}, {100, 110}}}, false},
        {"concave", {{{100, 100}, {300, 100}, {150, 150}, {100, 300}}}, false},
        {"one_side_collapsed", {{{100, 100}, {400, 100}, {260, 300}, {240, 300}}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SaneOutline(c.c, 640 * 480, 0.01f), c.sane) << c.id;
}

TEST(Recognition, WorkerSearchesOffTheLoopAndKeepsOnlyTheLatestFrame) {
    std::vector<TargetPicture> targets{{"t1", fixtures::ToQImage(fixtures::PaintedTarget(1))},
                                       {"flat", fixtures::ToQImage(fixtures::PlainTexture(5, 2, 400, 300))}};
    RecognitionWorker worker(std::move(targets));
    // The targets' features are read only once the worker is idle, since it works apart from this
    // thread.
    worker.WaitIdle();
    ASSERT_EQ(worker.Targets().size(), 2u);
    EXPECT_GT(worker.Targets()[0].features, ImageTracker::kFewFeatures);
    // The worker keeps a featureless picture in its list with 0 features, so the positions still
    // match the pictures handed in, whereas the tracker alone drops it.
    EXPECT_EQ(worker.Targets()[1].features, 0);

    // A 1280×960 frame: searched at 640 px, corners given back in the frame's own pixels.
    cv::Mat big;
    std::vector<cv::Point2f> corners;
    cv::resize(
        fixtures::SeenInFrame(fixtures::PaintedTarget(1), fixtures::PlainTexture(1, 3), {.tiltYDeg = 20}, &corners),
        big, cv::Size(1280, 960));
    // The 7 comes back with the result, which tells the caller which frame the corners belong to.
    worker.Submit(fixtures::ToQImage(big), 7);
    worker.WaitIdle();
    auto results = worker.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].frame, 7u);
    ASSERT_TRUE(results[0].detection);
    EXPECT_EQ(results[0].detection->target, "t1");
    // The true corners were taken before the resize doubled both sides, hence the factor 2.
    // Corners left in the search size would be far outside the 10 pixels.
    EXPECT_LT(Distance(results[0].detection->corners[0], corners[0] * 2), 10.f);
    // Taking the results empties the list, so no detection is handed out twice.
    EXPECT_TRUE(worker.TakeResults().empty());
}

}  // namespace
}  // namespace omb::vision
