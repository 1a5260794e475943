/// Follows one or more fingers moving over the screen: drags move its position, two fingers moving apart or
/// together scale it. It begins once the fingers have moved past `movementThreshold`. While no finger is down, each
/// turn of the mouse wheel over the world is a whole pinch of two fingers, begun, changed and ended in one frame.
#pragma once

#include "camera_input/gestures/gesture.h"
#include "engine_api/objects/event.h"

namespace sitework {

class ScreenTransformGesture final : public Gesture {
public:
    /// Pixels of movement, or of change in the distance of two fingers, before the gesture begins.
    float movementThreshold = 8;

    Event<> transformStarted;
    Event<> transformed;
    Event<> transformCompleted;

    /// The factor by which the distance of the first two fingers changed in the last update; 1 with one finger.
    float DeltaScale() const { return deltaScale; }
    /// The fingers that the last update saw: a turn of the wheel counts as two.
    int FingerCount() const { return wheelPinch ? 2 : NumTouches(); }
    /// Pixels that the centre of the fingers moved in the last update.
    Vector2 DeltaPosition() const { return ScreenPosition() - PreviousScreenPosition(); }

    static void DescribeFields(FieldTable<ScreenTransformGesture>& fields);

private:
    void Update() override;
    void TouchMoved(const GestureTouch& touch) override;
    void TouchEnded(const GestureTouch& touch) override;
    void OnReset() override;

    float deltaScale = 1;
    bool wheelPinch = false;
    Vector2 pendingMovement;
    float pendingSpread = 0;
};

} // namespace sitework
