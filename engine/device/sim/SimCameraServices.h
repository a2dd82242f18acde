#pragma once
// Camera, motion, microphone, gallery and share sheet for tests, bots and headless runs: the
// camera plays pictures (given, read from a folder in name order, or a video file's frames), the
// sensors and the microphone level are set by the caller, the gallery writes into a folder and the share sheet
// records what it was asked.

#include <deque>
#include <map>

#include "engine/device/CameraServices.h"

namespace omb::device {

class SimCameras final : public Cameras {
public:
    explicit SimCameras(std::vector<CameraInfo> devices = {{"back", false}, {"front", true}});

    std::vector<CameraInfo> Devices() const override { return devices_; }
    std::unique_ptr<CameraStream> Open(const std::string& name, int width, int height) override;
    bool SetContinuousAutofocus(bool on) override;

    // What every open and future stream of `name` shows ("" = every camera), as a new frame now.
    void Show(const QImage& picture, const std::string& name = {});
    // Plays the pictures of `folder` (PNG/JPEG, in name order), one per `framesEach` Advance()s,
    // looping. Returns how many were read.
    int PlayFolder(const std::string& folder, int framesEach = 1, const std::string& name = {});
    // Plays the frames of a video file on disk (what FFmpeg reads: WebM, MP4, AVI ...), one
    // per `framesEach` Advance()s, looping; at most `maxFrames` (and 128 MB of pictures) are kept.
    // Returns how many were read; when none could be (no such file, not a video), what the camera
    // showed stays.
    int PlayVideo(const std::string& file, int framesEach = 1, const std::string& name = {}, int maxFrames = 300);
    // One camera frame: every playing stream takes its current picture as a new frame.
    void Advance();

    bool autofocusAccepted = true;
    bool autofocus = false;

    struct Feed {
        std::vector<QImage> pictures;
        int framesEach = 1;
        std::uint64_t ticks = 0;
    };

    class Stream;
    struct Shared {
        std::map<std::string, Feed> feeds;  // by camera name; "" for every camera
        std::vector<Stream*> streams;
    };

private:
    std::vector<CameraInfo> devices_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

class SimMotionSensors final : public MotionSensors {
public:
    bool HasGyroscope() const override { return gyroscope; }
    bool HasAccelerometer() const override { return accelerometer; }
    void EnableGyroscope(bool on) override { enabled_ = on; }
    bool GyroscopeEnabled() const override { return enabled_; }
    QQuaternion Attitude() const override { return attitude; }
    QVector3D Acceleration() const override { return acceleration; }
    DeviceOrientation Orientation() const override { return orientation; }

    // Looks towards yaw (degrees, to the left) and pitch (degrees, up), as a drag would.
    void LookAt(float yawDegrees, float pitchDegrees);

    bool gyroscope = true;
    bool accelerometer = true;
    QQuaternion attitude;
    QVector3D acceleration{0, -1, 0};
    DeviceOrientation orientation = DeviceOrientation::Portrait;

private:
    bool enabled_ = false;
};

class SimMicrophone final : public Microphone {
public:
    std::vector<std::string> Devices() const override { return devices; }
    bool Start(const std::string& device, int loopSeconds) override;
    void Stop() override { recording_ = false; }
    bool Recording() const override { return recording_; }
    std::vector<float> LastSamples(int count) const override;

    // Records `count` samples of loudness `level` (alternating sign, so the mean of their
    // absolute values is `level`).
    void Record(float level, int count);

    std::vector<std::string> devices{"Built-in microphone"};

private:
    bool recording_ = false;
    std::size_t capacity_ = 0;
    std::deque<float> samples_;
};

class SimPhotoGallery final : public PhotoGallery {
public:
    explicit SimPhotoGallery(std::string rootFolder) : root_(std::move(rootFolder)) {}
    std::string Save(const QImage& picture, const std::string& album, const std::string& fileName) override;
    std::vector<std::string> saved;

private:
    std::string root_;
};

// Headless: "the screen" is the picture the test or bot sets (or a plain screen of `size`).
class SimScreenCapture final : public ScreenCapture {
public:
    QImage Grab() override {
        ++grabs;
        if (!screen.isNull()) return screen.convertToFormat(QImage::Format_RGB888);
        QImage plain(390, 844, QImage::Format_RGB888);
        plain.fill(Qt::darkGray);
        return plain;
    }
    QImage screen;
    int grabs = 0;
};

class SimShareSheet final : public ShareSheet {
public:
    void Share(const ShareContents& contents,
               std::function<void(const std::string& result, const std::string& target)> done) override;
    // Answers the open share sheets.
    void Pump();
    std::vector<ShareContents> shared;
    std::string result = "Completed";
    std::string target = "sim";

private:
    std::vector<std::function<void(const std::string&, const std::string&)>> pending_;
};

}  // namespace omb::device
