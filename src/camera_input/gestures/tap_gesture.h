/// Recognised when the fingers leave the screen soon after they touched it, without having moved far.
#pragma once

#include "camera_input/gestures/gesture.h"
#include "engine_api/objects/event.h"

namespace sitework {

class TapGesture final : public Gesture {
public:
    /// Seconds from the first touch to the last release.
    float timeLimit = 0.5f;
    /// Pixels that the fingers may stray from where they began.
    float distanceLimit = 20;

    Event<> tapped;

    static void DescribeFields(FieldTable<TapGesture>& fields);

private:
    void TouchBegan(const GestureTouch& touch) override;
    void TouchMoved(const GestureTouch& touch) override;
    void TouchEnded(const GestureTouch& touch) override;

    /// Unscaled seconds.
    float startTime = 0;
    Vector2 startPosition;
};

} // namespace sitework
