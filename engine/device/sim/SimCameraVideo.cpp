#include "engine/device/sim/SimCameraVideo.h"

#include <filesystem>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace omb::device {

std::vector<QImage> ReadVideoFrames(const std::string& file, int maxFrames) {
    std::vector<QImage> frames;
    // A file on disk, read by FFmpeg alone: with any backend a name could also be taken for a
    // stream address, a capture pipeline or a numbered picture pattern.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return frames;
    cv::VideoCapture capture(file, cv::CAP_FFMPEG);
    if (!capture.isOpened()) return frames;
    cv::Mat frame, rgb;
    std::size_t bytes = 0;
    while (static_cast<int>(frames.size()) < maxFrames && capture.read(frame)) {
        if (frame.empty() || frame.cols > 4096 || frame.rows > 4096) break;
        bytes += static_cast<std::size_t>(frame.cols) * static_cast<std::size_t>(frame.rows) * 3;
        if (bytes > kMaxVideoBytes) break;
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
