#pragma once
// Touch gestures of the map cameras, with no input system in them: the caller hands each frame's
// touches. Screen pixels, y growing upwards (as the game's cameras count them).

#include <vector>

namespace omb::map {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    double x = 0.0, y = 0.0;    // where the finger is now
    double dx = 0.0, dy = 0.0;  // how far it moved since the last frame
    TouchPhase phase = TouchPhase::Stationary;
};

// Two-finger pinch and turn, computed on demand each frame. Shared by every map camera and the
// picture zoom viewers.
struct DetectTouchMovement {
    double pinchTurnRatio = 1.5707964;
    double minTurnAngle = 0.0;
    double pinchRatio = 1.0;
    double minPinchDistance = 0.0;

    struct Result {
        double pinchDistanceDelta = 0.0;  // pixels; positive when the fingers spread
        double turnAngleDelta = 0.0;      // degrees; positive counter-clockwise
    };
    // Both 0 unless exactly two touches are down and at least one of them moved.
    Result Calculate(const std::vector<Touch>& touches) const;
};

// The map camera rig: where it looks (world units, x east, z north), how it is turned about the
// vertical axis and the orthographic view size (half the view height, in world units).
struct MapCamera {
    double x = 0.0;
    double z = 0.0;
    double yaw = 0.0;  // degrees, clockwise seen from above (a compass heading)
    double orthographicSize = 20.0;
    bool orthographic = true;
};

// Drag, turn and pinch of the city map's camera, and the scale that keeps the player's marker the
// same size on screen.
struct CameraMapMove {
    double speed = 0.1;
    bool rotacionACero = false;
    double OrthoZoomSpeed = 0.5;
    double MaxOrthographicSize = 30.0;
    double MinOrthographicSize = 0.1;
    DetectTouchMovement detector;

    // One frame of gestures on `camera`. A drag sets `dragged` (the map stops following the
    // player). Returns the player marker's scale for this view size.
    double Step(const std::vector<Touch>& touches, MapCamera& camera, bool& dragged);
    // The centre button: the camera eases back to north-up (nothing on this map reads it).
    void Centra() { rotacionACero = true; }
};

}  // namespace omb::map
