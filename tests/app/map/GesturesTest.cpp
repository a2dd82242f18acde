/*
 * Feeds made-up finger positions and movements to the gesture detector and to the camera movement
 * built on it, and checks the numbers that come out. The detector turns two fingers into a change
 * of distance and a turn. The camera step changes the view size and the yaw with a pinch or turn,
 * moves the rig with one finger, and returns the marker's scale. It also writes whether this step
 * was a drag. No window or real touch input is needed, as the touches are passed in directly.
 */
#include "app/map/Gestures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace omb::map {
namespace {

// Builds a touch from its present position and its movement since the last step, so the previous
// position is the position minus the movement. Fingers count as moved unless the test says
// otherwise.
Touch Finger(double x, double y, double dx, double dy, TouchPhase phase = TouchPhase::Moved) {
    return {x, y, dx, dy, phase};
}

TEST(DetectTouchMovement, PinchAndTurnOfTwoFingers) {
    const DetectTouchMovement detector;
    // Spread apart along x by 10 px each: distance 100 → 120.
    auto r = detector.Calculate({Finger(90, 0, -10, 0), Finger(210, 0, 10, 0)});
    EXPECT_DOUBLE_EQ(r.pinchDistanceDelta, 20.0);
    EXPECT_NEAR(r.turnAngleDelta, 0.0, 1e-9);

    // The second finger goes a quarter turn counter-clockwise around the first one.
    r = detector.Calculate({Finger(0, 0, 0, 0, TouchPhase::Stationary), Finger(0, 100, -100, 100)});
    // The second finger came from (0, 100) − (−100, 100) = (100, 0), which is as far from the
    // first as before. Only the angle changed, from 0° to 90°, and the detector reports degrees ×
    // 1.5707964.
    EXPECT_NEAR(r.pinchDistanceDelta, 0.0, 1e-9);
    EXPECT_NEAR(r.turnAngleDelta, 90.0 * 1.5707964, 1e-6);

    // Across the ±180° seam the smallest turn is taken: from 170° to -170° is +20°.
    const double a0 = 170 * M_PI / 180, a1 = -170 * M_PI / 180;
    // The movement is the difference between the points at the two angles, which puts the previous
    // position at 170°. Plain subtraction of the angles would give −340°.
    r = detector.Calculate({Finger(0, 0, 0, 0, TouchPhase::Stationary),
                            Finger(100 * std::cos(a1), 100 * std::sin(a1), 100 * (std::cos(a1) - std::cos(a0)),
                                   100 * (std::sin(a1) - std::sin(a0)))});
    EXPECT_NEAR(r.turnAngleDelta, 20.0 * 1.5707964, 1e-6);
}

TEST(DetectTouchMovement, NothingUnlessExactlyTwoFingersAndOneMoved) {
    const DetectTouchMovement detector;
    // The last row is the pinching pair of the first test with a third finger added: the pair must
    // not be picked out of the three.
    const std::vector<std::vector<Touch>> none = {
        {},
        {Finger(0, 0, 5, 5)},
        {Finger(0, 0, 0, 0, TouchPhase::Stationary), Finger(0, 100, -100, 100, TouchPhase::Stationary)},
        {Finger(90, 0, -10, 0), Finger(210, 0, 10, 0), Finger(5, 5, 1, 1)},
    };
    for (const auto& touches : none) {
        const auto r = detector.Calculate(touches);
        EXPECT_EQ(r.pinchDistanceDelta, 0.0) << touches.size();
        EXPECT_EQ(r.turnAngleDelta, 0.0) << touches.size();
    }
    DetectTouchMovement strict;
    strict.minPinchDistance = 30;
    // The same pair spreads by 20 px. Below the minimum the change is dropped to zero, not
    // reduced.
    EXPECT_EQ(strict.Calculate({Finger(90, 0, -10, 0), Finger(210, 0, 10, 0)}).pinchDistanceDelta, 0.0);
}

TEST(CameraMapMove, DragMovesTheRigInItsOwnPlane) {
    CameraMapMove move;
    move.rotacionACero = true;
    MapCamera camera;
    bool dragged = false;
    move.Step({Finger(0, 0, 10, 20)}, camera, dragged);
    EXPECT_TRUE(dragged);
    EXPECT_FALSE(move.rotacionACero);
    // The rig moves a tenth of a unit per pixel against the finger, so the map follows the finger.
    EXPECT_NEAR(camera.x, -1.0, 1e-12);
    EXPECT_NEAR(camera.z, -2.0, 1e-12);

    // Turned a quarter clockwise the rig's forward is east: a drag up the screen moves it west.
    MapCamera turned;
    turned.yaw = 90;
    move.Step({Finger(0, 0, 0, 10)}, turned, dragged);
    EXPECT_NEAR(turned.x, -1.0, 1e-12);
    EXPECT_NEAR(turned.z, 0.0, 1e-12);

    MapCamera still;
    // `dragged` is still true from the call before, so `Step` has to write false and not merely
    // leave it alone.
    move.Step({Finger(0, 0, 0, 0, TouchPhase::Stationary)}, still, dragged);
    EXPECT_FALSE(dragged);
    EXPECT_EQ(still.x, 0.0);
}

TEST(CameraMapMove, PinchClampsTheViewSizeAndTheMarkerKeepsItsScreenSize) {
    CameraMapMove move;
    MapCamera camera;
    camera.orthographicSize = 10;
    bool dragged = false;
    // Fingers closing by 40 px: size += 40 × 0.5.
    double scale = move.Step({Finger(20, 0, 20, 0), Finger(80, 0, -20, 0)}, camera, dragged);
    EXPECT_DOUBLE_EQ(camera.orthographicSize, 30.0);
    EXPECT_DOUBLE_EQ(scale, 30.0 / 200.0);
    // Another 20 would make 50, but the size stays at its upper limit of 30.
    scale = move.Step({Finger(20, 0, 20, 0), Finger(80, 0, -20, 0)}, camera, dragged);
    EXPECT_DOUBLE_EQ(camera.orthographicSize, 30.0);  // clamped at the top
    // Spreading far apart zooms in down to the smallest size.
    scale = move.Step({Finger(-1000, 0, -1000, 0), Finger(1000, 0, 1000, 0)}, camera, dragged);
    EXPECT_DOUBLE_EQ(camera.orthographicSize, 0.1);
    EXPECT_DOUBLE_EQ(scale, 0.1 / 200.0);
    EXPECT_FALSE(dragged);

    MapCamera perspective;
    perspective.orthographic = false;
    move.Step({Finger(20, 0, 20, 0), Finger(80, 0, -20, 0)}, perspective, dragged);
    EXPECT_DOUBLE_EQ(perspective.orthographicSize, 20.0);
}

TEST(CameraMapMove, TwoFingerTurnTurnsTheRig) {
    CameraMapMove move;
    MapCamera camera;
    bool dragged = false;
    // These are the fingers of the detector's quarter-turn test, and the yaw takes its value
    // without further scaling.
    move.Step({Finger(0, 0, 0, 0, TouchPhase::Stationary), Finger(0, 100, -100, 100)}, camera, dragged);
    EXPECT_NEAR(camera.yaw, 90.0 * 1.5707964, 1e-6);
}

}  // namespace
}  // namespace omb::map
