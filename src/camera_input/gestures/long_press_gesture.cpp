// Recognised when a finger stays down, and near where it began, for `timeToPress`.
#include "camera_input/gestures/long_press_gesture.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"

#include <cmath>

namespace sitework {

void LongPressGesture::TouchBegan(const GestureTouch&) {
    // One finger holds; a second one makes it something else.
    if (NumTouches() > 1) {
        // This also stops the timer that the first finger started. The press stays failed until
        // every finger has lifted, so lifting just one does not start it again.
        Fail();
        return;
    }
    timer = StartCoroutine(Hold());
}

void LongPressGesture::TouchMoved(const GestureTouch& touch) {
    // This is the net shift since the press began, not the path: 30 pixels out and 30 back add up
    // to zero. With a limit of 20, a shift of (15, 15) fails, as 450 exceeds 400.
    movement += touch.position - touch.previousPosition;
    if (std::isfinite(distanceLimit) && movement.SqrMagnitude() > distanceLimit * distanceLimit) {
        Fail();
    }
}

void LongPressGesture::TouchEnded(const GestureTouch&) {
    // Lifted before it was recognised.
    Fail();
}

void LongPressGesture::Cancel() {
    // Without a touch there would be nothing to bring the reset, and a failed state would swallow
    // the next press.
    if (State() == GestureState::Possible && NumTouches() > 0) {
        Fail();
    }
}

void LongPressGesture::Fail() {
    SetState(GestureState::Failed);
    timer.Stop();
    // Listeners hear of a failure only if they were told that the press began.
    if (beganReported) {
        beganReported = false;
        Tell(Phase::Failed);
    }
}

Routine LongPressGesture::Hold() {
    // Both times count from the start of the hold: by default began is told at 0.2 s and
    // recognition follows at 1 s, not at 1.2 s.
    const float endTime = Time::UnscaledTime() + timeToPress;
    const float beganTime = Time::UnscaledTime() + beganDelay;
    while (Time::UnscaledTime() < beganTime) {
        co_await NextFrame();
    }
    beganReported = true;
    Tell(Phase::Began);
    while (Time::UnscaledTime() < endTime) {
        co_await NextFrame();
    }
    // A listener told of `Began` may have called `Cancel`; this keeps a failed press from being
    // recognised too.
    if (State() != GestureState::Possible) {
        co_return;
    }
    // The gesture covers the whole screen, so whatever is under the finger is its target.
    SetState(GestureState::Recognized);
    longPressed.Raise();
    Tell(Phase::Recognized);
}

void LongPressGesture::OnReset() {
    beganReported = false;
    movement = {};
    // Keeps a hold from running on after the gesture is disabled.
    timer.Stop();
}

void LongPressGesture::Tell(Phase phase) const {
    const Vector2 position = ScreenPosition();
    const Ref<Trackable> sender = eventSender ? eventSender : Ref<Trackable>(const_cast<LongPressGesture*>(this));
    EventChannelRegistry::LongPressGesture.Raise(sender, {static_cast<int>(phase), position.x, position.y});
}

void LongPressGesture::DescribeFields(FieldTable<LongPressGesture>& fields) {
    fields.Add("beganDelay", &LongPressGesture::beganDelay);
    fields.Add("timeToPress", &LongPressGesture::timeToPress);
    fields.Add("distanceLimit", &LongPressGesture::distanceLimit);
}

SITEWORK_COMPONENT(LongPressGesture);

} // namespace sitework
