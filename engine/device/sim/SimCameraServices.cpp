/*
 * Plays back pictures, samples and share answers that the caller supplies. SimCameras and its
 * streams share one set of feeds: Show(), PlayFolder() and PlayVideo() replace a feed and refresh
 * the playing streams at once, while Advance() moves the feeds on. The microphone keeps a bounded
 * window of samples, the gallery writes PNG files, and share callbacks wait for Pump().
 */
#include "engine/device/sim/SimCameraServices.h"

#include "engine/device/sim/SimCameraVideo.h"

#include <QDir>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace omb::device {

class SimCameras::Stream final : public CameraStream {
public:
    Stream(std::shared_ptr<Shared> shared, CameraInfo info) : shared_(std::move(shared)), info_(std::move(info)) {
        // The list holds raw pointers, so the destructor has to take this one out before a later
        // Advance() would tick it. Shared ownership of the list lets a stream outlive its
        // SimCameras.
        shared_->streams.push_back(this);
    }
    ~Stream() override { std::erase(shared_->streams, this); }

    const CameraInfo& Device() const override { return info_; }
    void Play() override {
        playing_ = true;
        Tick();
    }
    void Stop() override { playing_ = false; }
    bool Playing() const override { return playing_; }
    int Width() const override { return frame_.width(); }
    int Height() const override { return frame_.height(); }
    int RotationAngle() const override { return 0; }
    bool VerticallyMirrored() const override { return false; }
    QImage LatestFrame() const override { return frame_; }
    std::uint64_t FrameNumber() const override { return number_; }

    void Tick() {
        if (!playing_) return;
        const Feed* feed = FeedFor();
        if (!feed || feed->pictures.empty()) return;
        // Each picture lasts `framesEach` ticks and the modulo loops the feed: with 3 pictures and
        // framesEach 2, ticks 0 and 1 give picture 0, ticks 4 and 5 give picture 2, and tick 6
        // gives picture 0 again.
        const auto index =
            (feed->ticks / static_cast<std::uint64_t>(std::max(1, feed->framesEach))) % feed->pictures.size();
        frame_ = feed->pictures[index];
        ++number_;
    }

private:
    const Feed* FeedFor() const {
        // A feed under the camera's own name wins over the "" feed, even when it holds no
        // pictures; the stream then keeps its last frame.
        auto it = shared_->feeds.find(info_.name);
        if (it == shared_->feeds.end()) it = shared_->feeds.find({});
        return it == shared_->feeds.end() ? nullptr : &it->second;
    }

    std::shared_ptr<Shared> shared_;
    CameraInfo info_;
    bool playing_ = false;
    QImage frame_;
    std::uint64_t number_ = 0;
};

SimCameras::SimCameras(std::vector<CameraInfo> devices) : devices_(std::move(devices)) {}

std::unique_ptr<CameraStream> SimCameras::Open(const std::string& name, int, int) {
    const auto it = std::find_if(devices_.begin(), devices_.end(), [&](const CameraInfo& d) { return d.name == name; });
    if (it == devices_.end()) return nullptr;
    return std::make_unique<Stream>(shared_, *it);
}

bool SimCameras::SetContinuousAutofocus(bool on) {
    autofocus = on && autofocusAccepted;
    // Switching off succeeds even when autofocus is not accepted.
    return !on || autofocusAccepted;
}

void SimCameras::Show(const QImage& picture, const std::string& name) {
    shared_->feeds[name] = Feed{{picture}, 1, 0};
    for (Stream* stream : shared_->streams) stream->Tick();
}

int SimCameras::PlayFolder(const std::string& folder, int framesEach, const std::string& name) {
    QDir dir(QString::fromStdString(folder));
    Feed feed;
    feed.framesEach = std::max(1, framesEach);
    for (const QString& file : dir.entryList({"*.png", "*.jpg", "*.jpeg"}, QDir::Files, QDir::Name)) {
        QImageReader reader(dir.filePath(file));
        reader.setAllocationLimit(64);  // MB: a camera frame, never a poster
        QImage picture = reader.read();
        if (!picture.isNull()) feed.pictures.push_back(std::move(picture));
    }
    const int count = static_cast<int>(feed.pictures.size());
    // Stored even when no picture was read, unlike in PlayVideo(); playing streams that use this
    // feed then keep their last frame.
    shared_->feeds[name] = std::move(feed);
    for (Stream* stream : shared_->streams) stream->Tick();
    return count;
}

int SimCameras::PlayVideo(const std::string& file, int framesEach, const std::string& name, int maxFrames) {
    Feed feed;
    feed.framesEach = std::max(1, framesEach);
    feed.pictures = ReadVideoFrames(file, std::max(1, maxFrames));
    const int count = static_cast<int>(feed.pictures.size());
    if (count == 0) return 0;
    shared_->feeds[name] = std::move(feed);
    for (Stream* stream : shared_->streams) stream->Tick();
    return count;
}

void SimCameras::Advance() {
    // Streams take their picture before the ticks grow. With framesEach 1, PlayFolder() shows
    // picture 0, the first Advance() delivers it again as a new frame, and the second shows
    // picture 1.
    for (Stream* stream : shared_->streams) stream->Tick();
    for (auto& [name, feed] : shared_->feeds) ++feed.ticks;
}

void SimMotionSensors::LookAt(float yawDegrees, float pitchDegrees) {
    // Qt takes the angles in the order pitch, yaw, roll, so the arguments swap places here.
    attitude = QQuaternion::fromEulerAngles(pitchDegrees, yawDegrees, 0);
}

bool SimMicrophone::Start(const std::string& device, int loopSeconds) {
    if (std::find(devices.begin(), devices.end(), device) == devices.end() || loopSeconds <= 0) return false;
    // Room for 48000 samples a second, so a loop of 2 seconds keeps the newest 96000.
    capacity_ = static_cast<std::size_t>(loopSeconds) * 48000;
    // Old samples go at the next Start(), not at Stop(), so a finished recording can still be
    // read.
    samples_.clear();
    recording_ = true;
    return true;
}

std::vector<float> SimMicrophone::LastSamples(int count) const {
    // A negative count gives an empty result, and a count above what is held gives all the samples
    // there are.
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(std::max(0, count)));
    return {samples_.end() - static_cast<std::ptrdiff_t>(n), samples_.end()};
}

void SimMicrophone::Record(float level, int count) {
    if (!recording_) return;
    for (int i = 0; i < count; ++i) {
        samples_.push_back(i % 2 ? -level : level);
        if (samples_.size() > capacity_) samples_.pop_front();
    }
}

std::string SimPhotoGallery::Save(const QImage& picture, const std::string& album, const std::string& fileName) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(root_) / album;
    std::error_code ec;
    // The error code is not looked at: a folder that could not be made shows up as a failed save
    // below, which returns an empty path and adds nothing to `saved`.
    fs::create_directories(folder, ec);
    const std::string path = (folder / FreeFileName(folder.string(), fileName)).string();
    if (!picture.save(QString::fromStdString(path), "PNG")) return {};
    saved.push_back(path);
    return path;
}

void SimShareSheet::Share(const ShareContents& contents,
                          std::function<void(const std::string& result, const std::string& target)> done) {
    shared.push_back(contents);
    if (done) pending_.push_back(std::move(done));
}

void SimShareSheet::Pump() {
    // The list is moved out first, so a callback that calls Share() again queues for the next
    // Pump() and does not change the list being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) done(result, target);
}

}  // namespace omb::device
