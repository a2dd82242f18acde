#pragma once
// The device services of the camera screens: live camera streams, the motion sensors (rotation
// attitude, acceleration, how the phone is held), the microphone level, and the photo gallery with
// the system share sheet. Every one is polled by the frame loop; none calls back from another
// thread.

#include <QImage>
#include <QQuaternion>
#include <QVector3D>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace omb::device {

// ---- cameras ----

struct CameraInfo {
    std::string name;
    bool facesUser = false;
};

// One camera's live picture. Frames arrive between ticks; the stream keeps the latest one.
class CameraStream {
public:
    virtual ~CameraStream() = default;
    virtual const CameraInfo& Device() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
    // Size of the frames delivered (0 before the first frame).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Clockwise degrees the picture must turn to stand upright, and whether it comes mirrored.
    virtual int RotationAngle() const = 0;
    virtual bool VerticallyMirrored() const = 0;
    // The latest frame and its sequence number (0 = none yet; grows by one per new frame).
    virtual QImage LatestFrame() const = 0;
    virtual std::uint64_t FrameNumber() const = 0;
};

class Cameras {
public:
    virtual ~Cameras() = default;
    virtual std::vector<CameraInfo> Devices() const = 0;
    // A stream of the named camera asking for about `width` × `height`; null when there is none.
    virtual std::unique_ptr<CameraStream> Open(const std::string& name, int width, int height) = 0;
    // Continuous autofocus on the open streams; false when the camera refuses it.
    virtual bool SetContinuousAutofocus(bool on) = 0;
};

// ---- motion sensors ----

// How the phone is held, as the screen sees it.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class MotionSensors {
public:
    virtual ~MotionSensors() = default;
    virtual bool HasGyroscope() const = 0;
    virtual bool HasAccelerometer() const = 0;
    virtual void EnableGyroscope(bool on) = 0;
    virtual bool GyroscopeEnabled() const = 0;
    // The phone's attitude in the world (camera looking along −Z of the phone's frame).
    virtual QQuaternion Attitude() const = 0;
    // Acceleration in g, phone frame (x right, y up, z out of the screen).
    virtual QVector3D Acceleration() const = 0;
    virtual DeviceOrientation Orientation() const = 0;
};

// ---- microphone ----

class Microphone {
public:
    virtual ~Microphone() = default;
    virtual std::vector<std::string> Devices() const = 0;
    // Records from `device` into a looping clip of `loopSeconds`; false when it cannot start.
    virtual bool Start(const std::string& device, int loopSeconds) = 0;
    virtual void Stop() = 0;
    virtual bool Recording() const = 0;
    // The last `count` samples (−1..1) before the recording position; fewer when fewer were recorded.
    virtual std::vector<float> LastSamples(int count) const = 0;
};

// ---- gallery and sharing ----

class PhotoGallery {
public:
    virtual ~PhotoGallery() = default;
    // Saves `picture` as PNG into `album` under `fileName`; an existing file is never overwritten
    // (the new one gets a numbered name). Returns the path written, empty on failure.
    virtual std::string Save(const QImage& picture, const std::string& album, const std::string& fileName) = 0;
};

struct ShareContents {
    std::string file;
    std::string subject;
    std::string title;
    std::string text;
    std::string link;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Opens the system share sheet; `done` gets the result and the chosen app at a later frame.
    virtual void Share(const ShareContents& contents,
                       std::function<void(const std::string& result, const std::string& target)> done) = 0;
};

// ---- screen ----

// The whole screen as drawn at the end of the current frame (24-bit colour, no alpha).
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    virtual QImage Grab() = 0;
};

// A picture turned a quarter turn (rows from the top, as QImage keeps them).
QImage QuarterTurn(const QImage& picture, bool clockwise);

// Where `fileName` can be written in `folder` without replacing a file: the name itself, or
// "stem_2.ext", "stem_3.ext" ...
std::string FreeFileName(const std::string& folder, const std::string& fileName);

}  // namespace omb::device
