/*
 * Backs the device interfaces with Qt Multimedia, Qt Sensors and the desktop services. Video
 * frames and audio arrive through signals and are stored, so the getters just return the latest
 * state; sensor readings are fetched from Qt at the moment of the call. Cameras are found by their
 * description, and the autofocus choice is remembered and applied when a stream is opened. Saving
 * a picture relies on FreeFileName to avoid replacing an older one.
 */
#include "engine/device/qt/QtCameraServices.h"

#include <QAccelerometer>
#include <QAudioDevice>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QDesktopServices>
#include <QDir>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QOrientationSensor>
#include <QQuickWindow>
#include <QRotationSensor>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <filesystem>

namespace omb::device {

namespace {

// Joins camera, capture session and video sink at construction, but delivers nothing until Play.
// Each new frame replaces the previous one, so a caller compares FrameNumber with the last value
// it saw to tell whether there is something new.
class QtStream final : public CameraStream {
public:
    QtStream(const QCameraDevice& device, CameraInfo info) : info_(std::move(info)), camera_(device) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        // With the sink as context, the handler runs in the sink's thread. Image, angle, mirroring
        // and number are updated together and so describe the same frame.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            frame_ = frame.toImage();
            rotation_ = static_cast<int>(frame.rotationAngle());
            mirrored_ = frame.mirrored();
            ++number_;
        });
    }
    const CameraInfo& Device() const override { return info_; }
    void Play() override { camera_.start(); }
    void Stop() override { camera_.stop(); }
    bool Playing() const override { return camera_.isActive(); }
    // A null QImage measures 0, which is what callers see before the first frame.
    int Width() const override { return frame_.width(); }
    int Height() const override { return frame_.height(); }
    int RotationAngle() const override { return rotation_; }
    bool VerticallyMirrored() const override { return mirrored_; }
    QImage LatestFrame() const override { return frame_; }
    std::uint64_t FrameNumber() const override { return number_; }
    QCamera& camera() { return camera_; }

private:
    CameraInfo info_;
    // Declared ahead of the session that refers to it, so it is destroyed after the session.
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QImage frame_;
    int rotation_ = 0;
    bool mirrored_ = false;
    std::uint64_t number_ = 0;
};

}  // namespace

std::vector<CameraInfo> QtCameras::Devices() const {
    std::vector<CameraInfo> out;
    // A camera whose position is unspecified counts as not facing the user.
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        out.push_back({d.description().toStdString(), d.position() == QCameraDevice::FrontFace});
    return out;
}

// The first camera with a matching description wins when several share it. The stream is returned
// stopped; the caller starts it with Play.
std::unique_ptr<CameraStream> QtCameras::Open(const std::string& name, int width, int height) {
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
        if (d.description().toStdString() != name) continue;
        auto stream = std::make_unique<QtStream>(d, CameraInfo{name, d.position() == QCameraDevice::FrontFace});
        // The format closest to the asked size (the screen's), so frames need no big rescale.
        const auto formats = d.videoFormats();
        const auto best =
            std::min_element(formats.begin(), formats.end(), [&](const QCameraFormat& a, const QCameraFormat& b) {
                // Compares pixel counts, not shape. Asked for 1280 × 720 (921600), a 640 × 480
                // format costs 614400 and a 1920 × 1080 one 1152000, so the smaller is taken.
                const auto cost = [&](const QCameraFormat& f) {
                    return std::abs(f.resolution().width() * f.resolution().height() - width * height);
                };
                return cost(a) < cost(b);
            });
        // A camera that lists no formats keeps its default.
        if (best != formats.end()) stream->camera().setCameraFormat(*best);
        if (autofocus_) stream->camera().setFocusMode(QCamera::FocusModeAuto);
        return stream;
    }
    return nullptr;
}

bool QtCameras::SetContinuousAutofocus(bool on) {
    // Qt asks each camera for its focus mode when it opens; a camera without it says no here.
    QCamera probe;
    const bool supported = probe.isFocusModeSupported(QCamera::FocusModeAuto);
    autofocus_ = on && supported;
    // Switching off succeeds even without support; a refused request to switch on is stored as
    // off.
    return !on || supported;
}

QtMotionSensors::QtMotionSensors()
    : rotation_(std::make_unique<QRotationSensor>()),
      accelerometer_(std::make_unique<QAccelerometer>()),
      orientation_(std::make_unique<QOrientationSensor>()) {
    // These two run for the object's whole life; the rotation sensor waits for EnableGyroscope.
    accelerometer_->start();
    orientation_->start();
}

QtMotionSensors::~QtMotionSensors() = default;

bool QtMotionSensors::HasGyroscope() const {
    // This call tries to connect, since the rotation sensor may not have been started yet. The
    // accelerometer was started in the constructor, so there a look at its state is enough.
    return rotation_->connectToBackend();
}
bool QtMotionSensors::HasAccelerometer() const {
    return accelerometer_->isConnectedToBackend();
}
void QtMotionSensors::EnableGyroscope(bool on) {
    // start returns a bool and stop nothing; the cast gives both branches the same type.
    on ? void(rotation_->start()) : rotation_->stop();
}
bool QtMotionSensors::GyroscopeEnabled() const {
    return rotation_->isActive();
}

// Without a reading this is the identity rotation. fromEulerAngles expects pitch, yaw, roll, hence
// z is passed before y.
QQuaternion QtMotionSensors::Attitude() const {
    const QRotationReading* r = rotation_->reading();
    if (!r) return {};
    // Qt gives x (pitch), y (roll), z (yaw) in degrees.
    return QQuaternion::fromEulerAngles(static_cast<float>(r->x()), static_cast<float>(r->z()),
                                        static_cast<float>(r->y()));
}

QVector3D QtMotionSensors::Acceleration() const {
    const QAccelerometerReading* r = accelerometer_->reading();
    // Qt reports m/s²; dividing by standard gravity turns 9.80665 into 1 g.
    constexpr double g = 9.80665;
    return r ? QVector3D(static_cast<float>(r->x() / g), static_cast<float>(r->y() / g), static_cast<float>(r->z() / g))
             : QVector3D();
}

DeviceOrientation QtMotionSensors::Orientation() const {
    const QOrientationReading* r = orientation_->reading();
    if (!r) return DeviceOrientation::Unknown;
    // Qt names the edge or face that points up, so TopUp is the upright phone.
    switch (r->orientation()) {
        case QOrientationReading::TopUp:
            return DeviceOrientation::Portrait;
        case QOrientationReading::TopDown:
            return DeviceOrientation::PortraitUpsideDown;
        case QOrientationReading::LeftUp:
            return DeviceOrientation::LandscapeLeft;
        case QOrientationReading::RightUp:
            return DeviceOrientation::LandscapeRight;
        case QOrientationReading::FaceUp:
            return DeviceOrientation::FaceUp;
        case QOrientationReading::FaceDown:
            return DeviceOrientation::FaceDown;
        default:
            return DeviceOrientation::Unknown;
    }
}

// The empty QObject is the context of the readyRead connection; destroying it ends the calls to
// Read.
QtMicrophone::QtMicrophone() : context_(std::make_unique<QObject>()) {}
QtMicrophone::~QtMicrophone() {
    Stop();
}

std::vector<std::string> QtMicrophone::Devices() const {
    std::vector<std::string> out;
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) out.push_back(d.description().toStdString());
    return out;
}

bool QtMicrophone::Start(const std::string& device, int loopSeconds) {
    // An earlier recording ends here even if the new one then fails to start.
    Stop();
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        // A loop of zero seconds would leave the ring empty, and Read would then take a remainder
        // by zero.
        if (d.description().toStdString() != device || loopSeconds <= 0) continue;
        QAudioFormat format = d.preferredFormat();
        // Read treats the bytes as one float per sample, so the format must be mono float; the
        // device's own sample rate stays.
        format.setSampleFormat(QAudioFormat::Float);
        format.setChannelCount(1);
        if (!d.isFormatSupported(format)) return false;
        // At 48000 Hz, a 10 s loop holds 480000 samples.
        ring_.assign(static_cast<std::size_t>(format.sampleRate()) * static_cast<std::size_t>(loopSeconds), 0.f);
        // position_ is the next slot to write, recorded_ the number of valid samples.
        position_ = recorded_ = 0;
        source_ = std::make_unique<QAudioSource>(d, format);
        input_ = source_->start();
        if (!input_) return false;
        QObject::connect(input_, &QIODevice::readyRead, context_.get(), [this] { Read(); });
        return true;
    }
    return false;
}

void QtMicrophone::Read() {
    if (!input_) return;
    const QByteArray data = input_->readAll();
    const auto count = static_cast<std::size_t>(data.size()) / sizeof(float);
    const auto* samples = reinterpret_cast<const float*>(data.constData());
    for (std::size_t i = 0; i < count; ++i) {
        ring_[position_] = samples[i];
        position_ = (position_ + 1) % ring_.size();
    }
    // Once the ring is full the count stays at its size, while new samples overwrite the oldest.
    recorded_ = std::min(ring_.size(), recorded_ + count);
}

// The input device belongs to the source, so its pointer is cleared along with it. The ring is
// kept, and LastSamples can still read it after a stop.
void QtMicrophone::Stop() {
    if (source_) source_->stop();
    source_.reset();
    input_ = nullptr;
}

bool QtMicrophone::Recording() const {
    return source_ && source_->state() == QAudio::ActiveState;
}

std::vector<float> QtMicrophone::LastSamples(int count) const {
    // A negative count becomes 0, and slots not yet recorded are never handed out.
    const std::size_t n = std::min(recorded_, static_cast<std::size_t>(std::max(0, count)));
    std::vector<float> out(n);
    // Adding the ring size first keeps the unsigned subtraction from wrapping. With 10 slots,
    // position 3 and n = 5, it reads slots 8, 9, 0, 1, 2, oldest first.
    for (std::size_t i = 0; i < n; ++i) out[i] = ring_[(position_ + ring_.size() - n + i) % ring_.size()];
    return out;
}

std::string QtPhotoGallery::Save(const QImage& picture, const std::string& album, const std::string& fileName) {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (root.isEmpty()) return {};
    const QString folder = QDir(root).filePath(QString::fromStdString(album));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) return {};
    const std::string path =
        QDir(folder).filePath(QString::fromStdString(FreeFileName(folder.toStdString(), fileName))).toStdString();
    return picture.save(QString::fromStdString(path), "PNG") ? path : std::string();
}

QImage QtWindowCapture::Grab() {
    // RGB888 drops the alpha channel; without a window the result is a null image.
    return window_ ? window_->grabWindow().convertToFormat(QImage::Format_RGB888) : QImage();
}

void QtShareSheet::Share(const ShareContents& contents,
                         std::function<void(const std::string& result, const std::string& target)> done) {
    // Desktop: no share sheet; the saved picture opens in the system's picture viewer.
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(contents.file)));
    if (done) {
        // The zero timer runs the callback from the event loop after Share has returned, so the
        // caller is never re-entered.
        QTimer::singleShot(0, [done, opened] { done(opened ? "Completed" : "Failed", opened ? "system opener" : ""); });
    }
}

}  // namespace omb::device
