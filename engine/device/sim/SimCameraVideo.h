#pragma once
// The simulated camera's video reader (OpenCV stays behind this header).

#include <QImage>
#include <cstddef>
#include <string>
#include <vector>

namespace omb::device {

// The first `maxFrames` frames of a video file on disk, as RGB pictures; empty when it cannot be
// read.
// Frames larger than a camera gives (over 4096 pixels a side) end the reading, and so does a
// total of `kMaxVideoBytes` of pictures (about 140 frames of 640 × 480).
inline constexpr std::size_t kMaxVideoBytes = std::size_t{128} << 20;
std::vector<QImage> ReadVideoFrames(const std::string& file, int maxFrames);

}  // namespace omb::device
