#pragma once
// Camera, motion sensors, microphone, gallery and share sheet of a real device through Qt
// Multimedia and Qt Sensors. On a desktop: the webcams, no motion sensors (the screens fall back
// to dragging), the default audio input, the user's pictures folder and the system file opener.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "engine/device/CameraServices.h"

class QAccelerometer;

class QAudioSource;
class QIODevice;
class QOrientationSensor;
class QRotationSensor;

namespace omb::device {

class QtCameras final : public Cameras {
public:
    std::vector<CameraInfo> Devices() const override;
    std::unique_ptr<CameraStream> Open(const std::string& name, int width, int height) override;
    bool SetContinuousAutofocus(bool on) override;

private:
    bool autofocus_ = false;
};

class QtMotionSensors final : public MotionSensors {
public:
    QtMotionSensors();
    ~QtMotionSensors() override;
    bool HasGyroscope() const override;
    bool HasAccelerometer() const override;
    void EnableGyroscope(bool on) override;
    bool GyroscopeEnabled() const override;
    QQuaternion Attitude() const override;
    QVector3D Acceleration() const override;
    DeviceOrientation Orientation() const override;

private:
    std::unique_ptr<QRotationSensor> rotation_;
    std::unique_ptr<QAccelerometer> accelerometer_;
    std::unique_ptr<QOrientationSensor> orientation_;
};

class QtMicrophone final : public Microphone {
public:
    QtMicrophone();
    ~QtMicrophone() override;
    std::vector<std::string> Devices() const override;
    bool Start(const std::string& device, int loopSeconds) override;
    void Stop() override;
    bool Recording() const override;
    std::vector<float> LastSamples(int count) const override;

private:
    void Read();
    std::unique_ptr<QAudioSource> source_;
    QPointer<QIODevice> input_;
    std::unique_ptr<QObject> context_;
    std::vector<float> ring_;
    std::size_t position_ = 0;
    std::size_t recorded_ = 0;
};

class QtPhotoGallery final : public PhotoGallery {
public:
    std::string Save(const QImage& picture, const std::string& album, const std::string& fileName) override;
};

// The app window as drawn (grabbed after the frame that hid the buttons has been rendered).
class QtWindowCapture final : public ScreenCapture {
public:
    explicit QtWindowCapture(QQuickWindow& window) : window_(&window) {}
    QImage Grab() override;

private:
    QPointer<QQuickWindow> window_;
};

class QtShareSheet final : public ShareSheet {
public:
    void Share(const ShareContents& contents,
               std::function<void(const std::string& result, const std::string& target)> done) override;
};

}  // namespace omb::device
