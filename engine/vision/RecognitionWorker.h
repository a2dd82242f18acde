#pragma once
// Runs an ImageTracker on its own thread so that no frame of the game waits for it: the frame
// loop hands over the latest camera frame (a frame still waiting is replaced, never queued) and
// picks the finished results up on a later frame. The targets' features are computed on that
// thread too, before the first frame is searched.

#include <QImage>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/vision/ImageTracker.h"

namespace omb::vision {

struct TargetPicture {
    std::string name;
    QImage picture;
};

struct TargetReport {
    std::string name;
    int features = 0;  // 0: not recognisable, left out
};

struct Recognition {
    std::uint64_t frame = 0;
    std::optional<Detection> detection;  // in the submitted frame's pixels
    double seconds = 0;                  // time spent searching this frame
};

// Grey copy of `picture` with its long side at most `longSide` (0 = as is); `scale` gets the factor.
QImage GrayForSearch(const QImage& picture, int longSide, float* scale = nullptr);
inline GrayView ViewOf(const QImage& gray) {
    return {gray.constBits(), gray.width(), gray.height(), static_cast<int>(gray.bytesPerLine())};
}

class RecognitionWorker {
public:
    static constexpr int kSearchLongSide = 640;

    explicit RecognitionWorker(std::vector<TargetPicture> targets, TrackerSettings settings = {});
    ~RecognitionWorker();
    RecognitionWorker(const RecognitionWorker&) = delete;
    RecognitionWorker& operator=(const RecognitionWorker&) = delete;

    void Submit(const QImage& frame, std::uint64_t number);
    std::vector<Recognition> TakeResults();
    // The targets once their features are ready (empty before).
    std::vector<TargetReport> Targets() const;
    bool Ready() const;
    // Waits until the targets are ready and no submitted frame is left unsearched (tests, tools).
    void WaitIdle();

private:
    void Run(std::vector<TargetPicture> targets, TrackerSettings settings);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool stop_ = false;
    bool ready_ = false;
    bool busy_ = false;
    std::optional<std::pair<QImage, std::uint64_t>> pending_;
    std::vector<Recognition> results_;
    std::vector<TargetReport> reports_;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace omb::vision
