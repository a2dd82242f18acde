#pragma once
// Image-target recognition on camera frames: each target's ORB features are computed once when
// it is added; a frame is searched against every target (ratio-tested matches, a RANSAC
// homography, a minimum of inliers and a sane shape of the target's outline in the frame).
// OpenCV stays behind this header.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace omb::vision {

// A grey picture in memory: `stride` bytes per row, rows from the top. Not owned.
struct GrayView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

struct Point {
    float x = 0;
    float y = 0;
};

struct Detection {
    std::string target;
    int inliers = 0;
    // The target's corners in the frame: top-left, top-right, bottom-right, bottom-left.
    std::array<Point, 4> corners{};
};

struct TrackerSettings {
    int targetFeatures = 500;  // kept per target
    int frameFeatures = 1000;  // looked for per frame
    // The targets' own pyramids (and their far copies) cover a target smaller than its picture;
    // the frame's levels only need to cover one larger than it (up to about twice).
    int frameLevels = 5;
    int fastThreshold = 12;
    int targetLongSide = 360;  // targets are brought to this size before their features are taken
    float ratio = 0.8f;        // Lowe's test: best match clearly better than the second
    int minInliers = 15;       // fewer agreeing matches is a coincidence
    float clearRatio = 0.7f;   // a clear match, of which a frame needs a few
    int minClearMatches = 8;
    // Every `probeStride`-th feature of a target is matched first; a target with fewer than
    // `minProbeClear` clear matches among them is not in the frame and is not matched further.
    int probeStride = 4;
    int minProbeClear = 1;
    float minInlierShare = 0.3f;  // of the ratio-tested matches
    double ransacPixels = 5.0;
    // Enough to find a model where a third of the matches agree; fewer agreeing is no target, and
    // more tries only cost time on frames without one.
    int ransacIterations = 500;
    float minAreaShare = 0.01f;  // the outline covers at least this share of the frame
};

class ImageTracker {
public:
    explicit ImageTracker(TrackerSettings settings = {});
    ~ImageTracker();
    ImageTracker(ImageTracker&&) noexcept;
    ImageTracker& operator=(ImageTracker&&) noexcept;

    // Adds a target; returns how many features it has (0: it cannot be recognised, not added).
    int AddTarget(const std::string& name, GrayView picture);
    std::size_t TargetCount() const;
    // The best target found in the frame, if any.
    std::optional<Detection> Match(GrayView frame) const;

    // Targets whose pictures carry fewer features than this are hard to recognise.
    static constexpr int kFewFeatures = 150;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The outline is a convex quadrilateral of plausible proportions (no fold, no sliver).
bool SaneOutline(const std::array<Point, 4>& corners, float frameArea, float minAreaShare);

}  // namespace omb::vision
