/// Recognised as soon as a finger touches the screen.
#pragma once

#include "camera_input/gestures/gesture.h"
#include "engine_api/objects/event.h"

namespace sitework {

class PressGesture final : public Gesture {
public:
    Event<> pressed;

private:
    void TouchBegan(const GestureTouch& touch) override;
};

} // namespace sitework
