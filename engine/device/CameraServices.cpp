/*
 * Picture helpers without state of their own: one turns an image by copying it pixel by pixel into
 * a new one with the sides swapped, the other probes a folder until it meets a name not in use.
 */
#include "engine/device/CameraServices.h"

#include <filesystem>

namespace omb::device {

QImage QuarterTurn(const QImage& picture, bool clockwise) {
    const int w = picture.width();
    const int h = picture.height();
    QImage out(h, w, picture.format());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb px = picture.pixel(x, y);
            if (clockwise) {
                // Picture 4 wide, 3 high: the top left pixel (0, 0) lands on (2, 0), the top right
                // corner.
                out.setPixel(h - 1 - y, x, px);
            } else {
                out.setPixel(y, w - 1 - x, px);
            }
        }
    }
    return out;
}

std::string FreeFileName(const std::string& folder, const std::string& fileName) {
    namespace fs = std::filesystem;
    const fs::path base(fileName);
    std::error_code ec;
    if (!fs::exists(fs::path(folder) / base, ec)) return fileName;
    for (int n = 2;; ++n) {
        const std::string candidate = base.stem().string() + "_" + std::to_string(n) + base.extension().string();
        if (!fs::exists(fs::path(folder) / candidate, ec)) return candidate;
    }
}

}  // namespace omb::device
