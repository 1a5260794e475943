// Follows one or more fingers moving over the screen: drags move its position, two fingers moving apart or together
// scale it.
#include "camera_input/gestures/screen_transform_gesture.h"

#include "camera_input/gestures/standard_input_source.h"
#include "engine_api/input/input.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

void ScreenTransformGesture::Update() {
    if (NumTouches() > 0 || Input::MouseScrollDelta().y == 0 ||
        !StandardInputSource::IsPointerFreeOfUi(Input::MousePosition())) {
        return;
    }
    // The wheel over the interface scrolls the interface; over the world it zooms.
    wheelPinch = true;
    PlaceAt(Input::MousePosition());
    deltaScale = Input::PinchScale();
    transformStarted.Raise();
    transformed.Raise();
    transformCompleted.Raise();
    wheelPinch = false;
    deltaScale = 1;
}

void ScreenTransformGesture::TouchMoved(const GestureTouch& touch) {
    deltaScale = 1;
    const auto& touches = ActiveTouches();
    if (touches.size() >= 2 && (touch.id == touches[0].id || touch.id == touches[1].id)) {
        // The other of the first two fingers stood still while this one moved.
        const Vector2 other = touch.id == touches[0].id ? touches[1].position : touches[0].position;
        const float before = (touch.previousPosition - other).Magnitude();
        const float after = (touch.position - other).Magnitude();
        if (before > 0) {
            deltaScale = after / before;
        }
        pendingSpread += after - before;
    }
    if (State() == GestureState::Possible) {
        pendingMovement += DeltaPosition();
        if (pendingMovement.Magnitude() < movementThreshold && std::abs(pendingSpread) < movementThreshold) {
            return;
        }
        SetState(GestureState::Began);
        transformStarted.Raise();
        // The move that began it is the first change: a drag made in one move still moves what it drags.
    }
    SetState(GestureState::Changed);
    transformed.Raise();
}

void ScreenTransformGesture::TouchEnded(const GestureTouch&) {
    if (NumTouches() == 0 && IsActive()) {
        SetState(GestureState::Ended);
        transformCompleted.Raise();
    }
}

void ScreenTransformGesture::OnReset() {
    deltaScale = 1;
    pendingMovement = {};
    pendingSpread = 0;
}

void ScreenTransformGesture::DescribeFields(FieldTable<ScreenTransformGesture>& fields) {
    fields.Add("movementThreshold", &ScreenTransformGesture::movementThreshold);
}

SITEWORK_COMPONENT(ScreenTransformGesture);

} // namespace sitework
