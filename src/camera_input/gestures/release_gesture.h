/// Recognised when the last finger leaves the screen.
#pragma once

#include "camera_input/gestures/gesture.h"
#include "engine_api/objects/event.h"

namespace sitework {

class ReleaseGesture final : public Gesture {
public:
    Event<> released;

private:
    void TouchEnded(const GestureTouch& touch) override;
};

} // namespace sitework
