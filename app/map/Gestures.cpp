/*
 * Turns one frame's touches into camera changes. Step moves the camera with one finger; with two
 * it takes the turn from Calculate and works out the zoom itself from the finger distances.
 * Nothing is remembered about earlier touches: each touch's dx and dy give back where it was.
 */
#include "app/map/Gestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace omb::map {

namespace {

double Angle(double x1, double y1, double x2, double y2) {
    return std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
}

// The signed smallest turn from `from` to `to`, in -180..180 degrees.
double DeltaAngle(double from, double to) {
    // Crossing the half turn: from 170 to -170 the difference is -340, which becomes 20.
    double d = std::fmod(to - from, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

}  // namespace

DetectTouchMovement::Result DetectTouchMovement::Calculate(const std::vector<Touch>& touches) const {
    Result result;
    if (touches.size() != 2) return result;
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    if (a.phase != TouchPhase::Moved && b.phase != TouchPhase::Moved) return result;
    const double ax0 = a.x - a.dx, ay0 = a.y - a.dy, bx0 = b.x - b.dx, by0 = b.y - b.dy;

    const double pinch = std::hypot(b.x - a.x, b.y - a.y) - std::hypot(bx0 - ax0, by0 - ay0);
    if (std::fabs(pinch) > minPinchDistance) result.pinchDistanceDelta = pinch * pinchRatio;

    const double turn = DeltaAngle(Angle(ax0, ay0, bx0, by0), Angle(a.x, a.y, b.x, b.y));
    // With the default ratio a turn of 10 degrees gives about 15.7.
    if (std::fabs(turn) > minTurnAngle) result.turnAngleDelta = turn * pinchTurnRatio;
    return result;
}

double CameraMapMove::Step(const std::vector<Touch>& touches, MapCamera& camera, bool& dragged) {
    dragged = false;
    if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved) {
        // In the rig's own plane: its right and forward axes turn with it.
        const double mx = -touches[0].dx * speed;
        const double mz = -touches[0].dy * speed;
        const double yaw = camera.yaw * std::numbers::pi / 180.0;
        // At yaw 90 forward is east: a finger moving up 10 pixels gives mz = -1 at the default
        // speed, so x falls by 1 and the ground follows the finger.
        camera.x += mx * std::cos(yaw) + mz * std::sin(yaw);
        camera.z += -mx * std::sin(yaw) + mz * std::cos(yaw);
        dragged = true;
        rotacionACero = false;
    }

    const auto gesture = detector.Calculate(touches);
    if (gesture.turnAngleDelta != 0.0) camera.yaw = std::fmod(camera.yaw + gesture.turnAngleDelta, 360.0);

    if (touches.size() == 2 && camera.orthographic) {
        const Touch& a = touches[0];
        const Touch& b = touches[1];
        const double before = std::hypot((b.x - b.dx) - (a.x - a.dx), (b.y - b.dy) - (a.y - a.dy));
        const double now = std::hypot(b.x - a.x, b.y - a.y);
        // Spreading from 100 to 120 pixels at the default speed takes 10 off the size, so the view
        // closes in; the default lower limit keeps it above zero.
        camera.orthographicSize = std::clamp(camera.orthographicSize + (before - now) * OrthoZoomSpeed,
                                             MinOrthographicSize, MaxOrthographicSize);
    }
    return camera.orthographicSize / 200.0;
}

}  // namespace omb::map
