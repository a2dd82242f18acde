// ombravela-vision on painted pictures written to a folder: the target is found in a posed frame
// with its corners, a frame without it says none, a flat target is called too plain.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <opencv2/imgcodecs.hpp>
#include <sstream>

#include "tests/fixtures/vision/VisionPictures.h"
#include "tools/vision/VisionTool.h"

namespace omb::visiontool {
namespace {

// Writes two targets and two frames, runs the tool once and reads its output as four lines: the
// targets in the order given, then the frames. ASSERT is used where a later step needs the result,
// such as a file on disk.
TEST(VisionTool, MatchReportsEachFrameWithTheFoundTargetAndItsCorners) {
    QTemporaryDir dir;
    const auto file = [&](const char* name) { return dir.filePath(name).toStdString(); };
    // PaintedTarget(3) is also what gets placed into calle.jpg below, so target and frame show the
    // same painting.
    ASSERT_TRUE(cv::imwrite(file("fachada.png"), fixtures::PaintedTarget(3)));
    ASSERT_TRUE(cv::imwrite(file("liso.png"), fixtures::PlainTexture(5, 1, 400, 300)));
    std::vector<cv::Point2f> corners;
    ASSERT_TRUE(
        cv::imwrite(file("calle.jpg"), fixtures::SeenInFrame(fixtures::PaintedTarget(3), fixtures::PlainTexture(1, 9),
                                                             {.rollDeg = 10, .tiltXDeg = 20}, &corners)));
    // Made with 77 instead of 3, so this frame is a painting too, just not the one asked for.
    ASSERT_TRUE(cv::imwrite(file("otra.png"), fixtures::PaintedTarget(77, 640, 480)));

    std::string out, err;
    EXPECT_EQ(visiontool::Run({"match", "--target", file("fachada.png"), "--target", file("liso.png"),
                               file("calle.jpg"), file("otra.png")},
                              out, err),
              0)
        << err;
    std::istringstream lines(out);
    std::string fachada, liso, calle, otra;
    std::getline(lines, fachada);
    std::getline(lines, liso);
    std::getline(lines, calle);
    std::getline(lines, otra);
    EXPECT_NE(fachada.find("target fachada: "), std::string::npos) << fachada;
    EXPECT_NE(liso.find("target liso: 0 features (too few"), std::string::npos) << liso;
    // rfind with position 0 can only match at the start, so this is a prefix test. It stops the
    // test on failure, because the corners are parsed from this line next.
    ASSERT_EQ(calle.rfind(file("calle.jpg") + ": found fachada inliers ", 0), 0u) << calle;
    // The first corner within a few pixels of where it was painted.
    const auto at = calle.find(" corners ");
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(calle.c_str() + at, " corners %f,%f", &x, &y), 2) << calle;
    EXPECT_NEAR(x, corners[0].x, 6);
    EXPECT_NEAR(y, corners[0].y, 6);
    EXPECT_NE(calle.find(" ms)"), std::string::npos);
    EXPECT_EQ(otra.rfind(file("otra.png") + ": none (", 0), 0u) << otra;
}

TEST(VisionTool, UnreadablePicturesAndWrongCommandLines) {
    std::string out, err;
    // A well-formed command line whose files cannot be read gives 1, while the malformed ones
    // below give 2.
    EXPECT_EQ(visiontool::Run({"match", "--target", "/nonexistent/t.png", "/nonexistent/f.png"}, out, err), 1);
    EXPECT_NE(err.find("/nonexistent/t.png"), std::string::npos);
    // In turn: no command, no target and no frame, a frame without a target, a target without a
    // frame, an unknown command, an unknown option.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"match"},
                                                 {"match", "frame.png"},
                                                 {"match", "--target", "t.png"},
                                                 {"find", "x"},
                                                 {"match", "--bogus", "t.png", "f.png"}}) {
        // Cleared so that the usage text found comes from this call and not from an earlier one.
        out.clear();
        err.clear();
        EXPECT_EQ(visiontool::Run(args, out, err), 2) << args.size();
        EXPECT_NE(err.find("usage:"), std::string::npos);
    }
    // Asked for, the usage is an answer, not an error.
    out.clear();
    err.clear();
    EXPECT_EQ(visiontool::Run({"--help"}, out, err), 0);
    EXPECT_NE(out.find("usage:"), std::string::npos);
    EXPECT_TRUE(err.empty());
}

}  // namespace
}  // namespace omb::visiontool
