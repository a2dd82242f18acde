/*
 * Searches camera frames for the target pictures on one background thread, sharing state with its
 * callers under a single mutex. Run first turns the pictures into tracker features and publishes
 * the reports, then loops: it sleeps until Submit leaves a frame, searches a reduced grey copy
 * outside the lock, and stores the result for TakeResults. The tracker lives only on that thread,
 * so it needs no lock.
 */
#include "engine/vision/RecognitionWorker.h"

#include <chrono>

namespace omb::vision {

QImage GrayForSearch(const QImage& picture, int longSide, float* scale) {
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    float factor = 1;
    const int side = std::max(gray.width(), gray.height());
    if (longSide > 0 && side > longSide) {
        factor = static_cast<float>(longSide) / static_cast<float>(side);
        // The longer side shrinks to the limit: 1280x720 with a limit of 640 gives a factor of 0.5
        // and 640x360. The minimum of 1 keeps a very thin picture from rounding down to no pixels.
        gray = gray.scaled(std::max(1, static_cast<int>(static_cast<float>(gray.width()) * factor)),
                           std::max(1, static_cast<int>(static_cast<float>(gray.height()) * factor)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (scale) *scale = factor;
    return gray;
}

RecognitionWorker::RecognitionWorker(std::vector<TargetPicture> targets, TrackerSettings settings)
    : thread_([this, t = std::move(targets), settings]() mutable { Run(std::move(t), settings); }) {}

// Waits for a search in progress to finish; a frame still pending is dropped, because Run tests
// the stop flag first.
RecognitionWorker::~RecognitionWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecognitionWorker::Submit(const QImage& frame, std::uint64_t number) {
    {
        std::lock_guard lock(mutex_);
        pending_.emplace(frame, number);
    }
    wake_.notify_one();
}

std::vector<Recognition> RecognitionWorker::TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

std::vector<TargetReport> RecognitionWorker::Targets() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

bool RecognitionWorker::Ready() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

void RecognitionWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return ready_ && !busy_ && !pending_; });
}

void RecognitionWorker::Run(std::vector<TargetPicture> targets, TrackerSettings settings) {
    ImageTracker tracker(settings);
    std::vector<TargetReport> reports;
    for (const TargetPicture& t : targets) {
        const QImage gray = GrayForSearch(t.picture, 0);
        reports.push_back({t.name, gray.isNull() ? 0 : tracker.AddTarget(t.name, ViewOf(gray))});
    }
    {
        std::lock_guard lock(mutex_);
        reports_ = std::move(reports);
        ready_ = true;
    }
    idle_.notify_all();
    for (;;) {
        std::pair<QImage, std::uint64_t> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || pending_; });
            if (stop_) return;
            job = std::move(*pending_);
            pending_.reset();
            // Set under the same lock that empties the pending slot, so WaitIdle cannot see the
            // worker as idle between the two.
            busy_ = true;
        }
        const auto start = std::chrono::steady_clock::now();
        float scale = 1;
        const QImage gray = GrayForSearch(job.first, kSearchLongSide, &scale);
        Recognition r;
        r.frame = job.second;
        if (!gray.isNull()) r.detection = tracker.Match(ViewOf(gray));
        if (r.detection) {
            // Corners go back to the submitted frame's pixels: at a scale of 0.5, x = 320 becomes
            // 640.
            for (Point& p : r.detection->corners) p = {p.x / scale, p.y / scale};
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        {
            std::lock_guard lock(mutex_);
            results_.push_back(std::move(r));
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace omb::vision
