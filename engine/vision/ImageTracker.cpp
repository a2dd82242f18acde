#include "engine/vision/ImageTracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace omb::vision {

namespace {

cv::Mat Wrap(GrayView view) {
    return cv::Mat(view.height, view.width, CV_8UC1, const_cast<std::uint8_t*>(view.data),
                   static_cast<std::size_t>(view.stride));
}

bool Valid(GrayView view) {
    return view.data && view.width > 0 && view.height > 0 && view.stride >= view.width;
}

float Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float Length(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ORB descriptors are 256 bits; as four words a Hamming distance is four population counts,
// several times faster than the library's generic matcher on the same data.
using Descriptor = std::array<std::uint64_t, 4>;

std::vector<Descriptor> Packed(const cv::Mat& descriptors) {
    std::vector<Descriptor> out(static_cast<std::size_t>(descriptors.rows));
    for (int r = 0; r < descriptors.rows; ++r)
        std::memcpy(out[static_cast<std::size_t>(r)].data(), descriptors.ptr(r), 32);
    return out;
}

struct Nearest {
    int best = 0;
    int second = 0;  // 0: fewer than two candidates
    std::size_t index = 0;
};

Nearest TwoNearest(const Descriptor& q, const std::vector<Descriptor>& candidates) {
    int best = 257, second = 257;
    std::size_t index = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Descriptor& c = candidates[i];
        const int d = std::popcount(q[0] ^ c[0]) + std::popcount(q[1] ^ c[1]) + std::popcount(q[2] ^ c[2]) +
                      std::popcount(q[3] ^ c[3]);
        if (d < best) {
            second = best;
            best = d;
            index = i;
        } else if (d < second) {
            second = d;
        }
    }
    if (second > 256) return {};
    return {best, second, index};
}

}  // namespace

bool SaneOutline(const std::array<Point, 4>& c, float frameArea, float minAreaShare) {
    for (const Point& p : c) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    // Convex and not folded: every turn goes the same way.
    int positive = 0;
    for (int i = 0; i < 4; ++i) {
        const float turn = Cross(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>((i + 1) % 4)],
                                 c[static_cast<std::size_t>((i + 2) % 4)]);
        if (turn == 0) return false;
        positive += turn > 0 ? 1 : 0;
    }
    if (positive != 0 && positive != 4) return false;
    const float area = 0.5f * std::abs(Cross(c[0], c[1], c[2]) + Cross(c[0], c[2], c[3]));
    if (area < minAreaShare * frameArea || area > 16 * frameArea) return false;
    // Opposite sides of a picture seen at up to a steep angle stay within a factor of a few.
    const float top = Length(c[0], c[1]), right = Length(c[1], c[2]), bottom = Length(c[2], c[3]),
                left = Length(c[3], c[0]);
    if (std::min({top, right, bottom, left}) < 8) return false;
    const auto within = [](float a, float b) { return std::max(a, b) / std::min(a, b) < 4.f; };
    return within(top, bottom) && within(left, right);
}

struct ImageTracker::Impl {
    struct Target {
        std::string name;
        float width = 0;  // of the picture the features were taken from
        float height = 0;
        float scale = 1;  // that picture's size over the original's
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        std::vector<Descriptor> packed;
    };

    explicit Impl(TrackerSettings s)
        : settings(s),
          targetOrb(cv::ORB::create(s.targetFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12)),
          farOrb(cv::ORB::create(s.targetFeatures / 2, 1.2f, 4, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12)),
          frameOrb(cv::ORB::create(s.frameFeatures, 1.2f, s.frameLevels, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31,
                                   s.fastThreshold)) {}

    TrackerSettings settings;
    cv::Ptr<cv::ORB> targetOrb;
    cv::Ptr<cv::ORB> farOrb;
    cv::Ptr<cv::ORB> frameOrb;
    std::vector<Target> targets;
};

ImageTracker::ImageTracker(TrackerSettings settings) : impl_(std::make_unique<Impl>(settings)) {}
ImageTracker::~ImageTracker() = default;
ImageTracker::ImageTracker(ImageTracker&&) noexcept = default;
ImageTracker& ImageTracker::operator=(ImageTracker&&) noexcept = default;

std::size_t ImageTracker::TargetCount() const {
    return impl_->targets.size();
}

int ImageTracker::AddTarget(const std::string& name, GrayView picture) {
    if (!Valid(picture)) return 0;
    const cv::Mat source = Wrap(picture);
    Impl::Target t;
    t.name = name;
    const int longSide = std::max(picture.width, picture.height);
    t.scale = static_cast<float>(impl_->settings.targetLongSide) / static_cast<float>(longSide);
    cv::Mat sized;
    cv::resize(source, sized, cv::Size(), t.scale, t.scale, t.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    t.width = static_cast<float>(sized.cols);
    t.height = static_cast<float>(sized.rows);
    impl_->targetOrb->detectAndCompute(sized, cv::noArray(), t.keypoints, t.descriptors);
    // A small copy adds the features that survive when the picture is far away (its coarse
    // pyramid levels alone keep too few of them).
    cv::Mat small;
    const float down = 0.45f;
    cv::resize(sized, small, cv::Size(), down, down, cv::INTER_AREA);
    std::vector<cv::KeyPoint> farPoints;
    cv::Mat farDescriptors;
    impl_->farOrb->detectAndCompute(small, cv::noArray(), farPoints, farDescriptors);
    for (cv::KeyPoint& k : farPoints) k.pt /= down;
    if (!farPoints.empty()) {
        t.keypoints.insert(t.keypoints.end(), farPoints.begin(), farPoints.end());
        cv::vconcat(t.descriptors, farDescriptors, t.descriptors);
    }
    t.packed = Packed(t.descriptors);
    const int count = static_cast<int>(t.keypoints.size());
    if (count < impl_->settings.minInliers) return 0;
    impl_->targets.push_back(std::move(t));
    return count;
}

std::optional<Detection> ImageTracker::Match(GrayView view) const {
    if (!Valid(view) || impl_->targets.empty()) return std::nullopt;
    const TrackerSettings& s = impl_->settings;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    impl_->frameOrb->detectAndCompute(Wrap(view), cv::noArray(), keypoints, descriptors);
    if (static_cast<int>(keypoints.size()) < s.minInliers) return std::nullopt;

    const auto frame = Packed(descriptors);
    // Per target: its features' two nearest frame features, kept when clearly nearer than the
    // second. A probe of every few features comes first, so that a target that is not in the
    // frame (most of them, in most frames) costs a fraction of a full match.
    std::vector<std::vector<cv::Point2f>> from(impl_->targets.size()), to(impl_->targets.size());
    std::vector<int> clear(impl_->targets.size(), 0);  // matches that pass a stricter ratio
    const std::size_t stride = static_cast<std::size_t>(std::max(1, s.probeStride));
    std::vector<int> nearest;  // per target feature: its frame feature, or -1
    for (std::size_t i = 0; i < impl_->targets.size(); ++i) {
        const Impl::Target& t = impl_->targets[i];
        nearest.assign(t.packed.size(), -1);
        const auto matchOne = [&](std::size_t q) {
            const Nearest n = TwoNearest(t.packed[q], frame);
            if (n.second == 0 || static_cast<float>(n.best) >= s.ratio * static_cast<float>(n.second)) return;
            clear[i] += static_cast<float>(n.best) < s.clearRatio * static_cast<float>(n.second) ? 1 : 0;
            nearest[q] = static_cast<int>(n.index);
        };
        for (std::size_t q = 0; q < t.packed.size(); q += stride) matchOne(q);
        if (stride > 1 && clear[i] < s.minProbeClear) continue;
        for (std::size_t q = 0; q < t.packed.size(); ++q)
            if (q % stride != 0) matchOne(q);
        // In the target's own order, so that the homography's sampling does not depend on the probe.
        for (std::size_t q = 0; q < t.packed.size(); ++q) {
            if (nearest[q] < 0) continue;
            from[i].push_back(t.keypoints[q].pt);
            to[i].push_back(keypoints[static_cast<std::size_t>(nearest[q])].pt);
        }
    }

    std::optional<Detection> best;
    for (std::size_t i = 0; i < impl_->targets.size(); ++i) {
        const Impl::Target& t = impl_->targets[i];
        // A frame without the target rarely holds even a few clear matches: no sampling for it.
        if (static_cast<int>(from[i].size()) < s.minInliers || clear[i] < s.minClearMatches) continue;
        std::vector<unsigned char> mask;
        cv::Mat h = cv::findHomography(from[i], to[i], cv::RANSAC, s.ransacPixels, mask, s.ransacIterations, 0.995);
        if (h.empty()) continue;
        const int inliers = cv::countNonZero(mask);
        if (inliers < s.minInliers ||
            static_cast<float>(inliers) < s.minInlierShare * static_cast<float>(from[i].size()))
            continue;
        if (best && best->inliers >= inliers) continue;
        // The sampled model is refined on its inliers by least squares, and once more on the
        // matches the refined model agrees with: the corners then depend far less on which
        // samples the search happened to draw.
        std::vector<cv::Point2f> inFrom, inTo, seen;
        for (int round = 0; round < 2; ++round) {
            inFrom.clear();
            inTo.clear();
            for (std::size_t k = 0; k < mask.size(); ++k)
                if (mask[k]) {
                    inFrom.push_back(from[i][k]);
                    inTo.push_back(to[i][k]);
                }
            cv::Mat refined = cv::findHomography(inFrom, inTo, 0);
            if (refined.empty()) break;
            h = refined;
            cv::perspectiveTransform(from[i], seen, h);
            const double limit = s.ransacPixels * s.ransacPixels;
            for (std::size_t k = 0; k < mask.size(); ++k) {
                const cv::Point2f e = seen[k] - to[i][k];
                mask[k] = e.dot(e) <= limit ? 1 : 0;
            }
            if (cv::countNonZero(mask) < s.minInliers) break;
        }
        std::vector<cv::Point2f> outline{{0, 0}, {t.width, 0}, {t.width, t.height}, {0, t.height}}, projected;
        cv::perspectiveTransform(outline, projected, h);
        Detection d{t.name, inliers, {}};
        for (std::size_t k = 0; k < 4; ++k) d.corners[k] = {projected[k].x, projected[k].y};
        if (!SaneOutline(d.corners, static_cast<float>(view.width * view.height), s.minAreaShare)) continue;
        best = std::move(d);
    }
    return best;
}

}  // namespace omb::vision
