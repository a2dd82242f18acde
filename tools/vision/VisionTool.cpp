/*
 * Reads target pictures and camera frames, and reports which target the tracker finds in each
 * frame. Run first sorts the arguments, then adds every readable target to one tracker, and only
 * then matches the frames against it, so the order of targets and frames on the command line does
 * not matter. Text is appended to out and err for the caller to print.
 */
#include "tools/vision/VisionTool.h"

#include <QFileInfo>
#include <QImageReader>
#include <chrono>
#include <cstdio>

#include "engine/vision/RecognitionWorker.h"

namespace omb::visiontool {

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  ombravela-vision match --target FILE [--target FILE]... FRAME...\n"
    "Prints per frame \"FRAME: found TARGET inliers N corners x,y x,y x,y x,y\" or \"FRAME: none\", and the\n"
    "search time. A target is named by its file name without extension.\n"
    "Exit status: 0 when every frame was read, 1 when a picture could not be read, 2 for a wrong command line.\n";

// Camera frames and posters, never more.
constexpr int kMaxPictureMegabytes = 256;

QImage Read(const std::string& path, std::string& err) {
    QImageReader reader(QString::fromStdString(path));
    // Must be set before read(), which then fails with a null image if the picture needs more
    // memory than this.
    reader.setAllocationLimit(kMaxPictureMegabytes);
    QImage image = reader.read();
    if (image.isNull()) err += path + ": " + reader.errorString().toStdString() + "\n";
    return image;
}

std::string Fixed(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out += kUsage;
        return 0;
    }
    if (args.empty() || args[0] != "match") {
        err += kUsage;
        return 2;
    }
    std::vector<std::string> targets, frames;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A --target with no file after it falls through to the next branch and is reported as an
        // unknown option.
        if (args[i] == "--target" && i + 1 < args.size()) {
            targets.push_back(args[++i]);
        } else if (!args[i].empty() && args[i][0] == '-') {
            err += "unknown option " + args[i] + "\n" + kUsage;
            return 2;
        } else {
            frames.push_back(args[i]);
        }
    }
    if (targets.empty() || frames.empty()) {
        err += kUsage;
        return 2;
    }
    // Once set to 1 it stays so, but the remaining pictures are still handled; a frame that merely
    // shows no target leaves it at 0.
    int status = 0;
    vision::ImageTracker tracker;
    for (const auto& path : targets) {
        const QImage picture = Read(path, err);
        if (picture.isNull()) {
            status = 1;
            continue;
        }
        // Only the last extension is dropped: "old.map.png" is named "old.map".
        const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
        const QImage gray = vision::GrayForSearch(picture, 0);
        const int features = tracker.AddTarget(name, vision::ViewOf(gray));
        out += "target " + name + ": " + std::to_string(features) + " features";
        // Only a warning: the target stays in the tracker and the exit status does not change.
        if (features < vision::ImageTracker::kFewFeatures) out += " (too few: it will be hard to recognise)";
        out += "\n";
    }
    for (const auto& path : frames) {
        const QImage frame = Read(path, err);
        if (frame.isNull()) {
            status = 1;
            continue;
        }
        // The time covers the grey conversion and the match, not reading the file.
        const auto start = std::chrono::steady_clock::now();
        float scale = 1;
        const QImage gray = vision::GrayForSearch(frame, vision::RecognitionWorker::kSearchLongSide, &scale);
        const auto found = tracker.Match(vision::ViewOf(gray));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::string line = path + ": ";
        if (found) {
            line += "found " + found->target + " inliers " + std::to_string(found->inliers) + " corners";
            // Corners are found in the scaled picture; dividing brings them back to the frame's
            // own pixels, so at scale 0.5 a corner at 100 prints as 200.0.
            for (const auto& p : found->corners) line += " " + Fixed(p.x / scale) + "," + Fixed(p.y / scale);
        } else {
            line += "none";
        }
        out += line + " (" + Fixed(static_cast<float>(ms)) + " ms)\n";
    }
    return status;
}

}  // namespace omb::visiontool
