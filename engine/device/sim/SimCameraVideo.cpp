#include "engine/device/sim/SimCameraVideo.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace omb::device {

std::vector<QImage> ReadVideoFrames(const std::string& file, int maxFrames) {
    std::vector<QImage> frames;
    cv::VideoCapture capture(file, cv::CAP_ANY);
    if (!capture.isOpened()) return frames;
    cv::Mat frame, rgb;
    while (static_cast<int>(frames.size()) < maxFrames && capture.read(frame)) {
        if (frame.empty() || frame.cols > 4096 || frame.rows > 4096) break;
        if (frame.channels() == 1)
            cv::cvtColor(frame, rgb, cv::COLOR_GRAY2RGB);
        else if (frame.channels() == 4)
            cv::cvtColor(frame, rgb, cv::COLOR_BGRA2RGB);
        else
            cv::cvtColor(frame, rgb, cv::COLOR_BGR2RGB);
        QImage picture(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step), QImage::Format_RGB888);
        frames.push_back(picture.copy());  // `rgb` is reused for the next frame
    }
    return frames;
}

}  // namespace omb::device
