/// Recognised when the fingers leave the screen soon after they touched it, without having moved far; as many times in
/// a row as `taps` asks, each soon after the last, and with as many fingers together as `touches` asks.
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
    /// Taps in a row that make the gesture.
    int taps = 1;
    /// Fingers down together at most in each tap; 0 for any number.
    int touches = 0;
    /// Unscaled seconds from one tap's end to the next one's start.
    float tapInterval = 0.4f;

    Event<> tapped;

    static void DescribeFields(FieldTable<TapGesture>& fields);

private:
    void TouchBegan(const GestureTouch& touch) override;
    void TouchMoved(const GestureTouch& touch) override;
    void TouchEnded(const GestureTouch& touch) override;

    /// Unscaled seconds.
    float startTime = 0;
    Vector2 startPosition;
    int mostTouches = 0;
    int tapsDone = 0;
    float lastTapTime = 0;
};

} // namespace sitework
