#pragma once
// The simulated camera's video reader (OpenCV stays behind this header).

#include <QImage>
#include <string>
#include <vector>

namespace omb::device {

// The first `maxFrames` frames of a video file, as RGB pictures; empty when it cannot be read.
// Frames larger than a camera gives (over 4096 pixels a side) end the reading.
std::vector<QImage> ReadVideoFrames(const std::string& file, int maxFrames);

}  // namespace omb::device
