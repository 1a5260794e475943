/// Recognised when a finger stays down, and near where it began, for `timeToPress`. The game follows the press while
/// it is held: the channel `LongPressGesture` hears state 1 after `beganDelay`, then 2 when it is recognised or 3
/// when it fails after state 1.
#pragma once

#include "camera_input/gestures/gesture.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/event.h"

#include <limits>

namespace sitework {

class LongPressGesture final : public Gesture {
public:
    enum class Phase { Began = 1, Recognized = 2, Failed = 3 };

    /// Unscaled seconds of holding before state 1 is told.
    float beganDelay = 0.2f;
    /// Unscaled seconds of holding until the press is recognised.
    float timeToPress = 1.0f;
    /// Pixels that the finger may stray; infinite is no limit.
    float distanceLimit = std::numeric_limits<float>::infinity();

    Event<> longPressed;
    /// Named as the sender on the channel; the gesture itself while unset.
    Ref<Trackable> eventSender;

    bool BeganReported() const { return beganReported; }
    /// Fails a press that is still held: the finger has begun something else, such as a drag.
    void Cancel();

    static void DescribeFields(FieldTable<LongPressGesture>& fields);

private:
    void TouchBegan(const GestureTouch& touch) override;
    void TouchMoved(const GestureTouch& touch) override;
    void TouchEnded(const GestureTouch& touch) override;
    void OnReset() override;

    Routine Hold();
    void Fail();
    void Tell(Phase phase) const;

    bool beganReported = false;
    Vector2 movement;
    Coroutine timer;
};

} // namespace sitework
