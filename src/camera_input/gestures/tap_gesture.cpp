// Recognised when the fingers leave the screen soon after they touched it, without having moved far.
#include "camera_input/gestures/tap_gesture.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <algorithm>

namespace sitework {

void TapGesture::TouchBegan(const GestureTouch&) {
    if (NumTouches() == 1) {
        startTime = Time::UnscaledTime();
        mostTouches = 0;
        if (tapsDone == 0 || startTime - lastTapTime > tapInterval) {
            tapsDone = 0;
            startPosition = ScreenPosition();
        }
    }
    mostTouches = std::max(mostTouches, NumTouches());
}

void TapGesture::TouchMoved(const GestureTouch&) {
    if ((ScreenPosition() - startPosition).SqrMagnitude() > distanceLimit * distanceLimit) {
        SetState(GestureState::Failed);
    }
}

void TapGesture::TouchEnded(const GestureTouch&) {
    if (NumTouches() > 0) {
        return;
    }
    const float now = Time::UnscaledTime();
    if (now - startTime > timeLimit || (touches > 0 && mostTouches != touches)) {
        tapsDone = 0;
        SetState(GestureState::Failed);
        return;
    }
    lastTapTime = now;
    if (++tapsDone < taps) {
        return; // the next tap of the row makes it, or the interval runs out
    }
    tapsDone = 0;
    SetState(GestureState::Recognized);
    tapped.Raise();
}

void TapGesture::DescribeFields(FieldTable<TapGesture>& fields) {
    fields.Add("timeLimit", &TapGesture::timeLimit);
    fields.Add("distanceLimit", &TapGesture::distanceLimit);
    fields.Add("taps", &TapGesture::taps);
    fields.Add("touches", &TapGesture::touches);
    fields.Add("tapInterval", &TapGesture::tapInterval);
}

SITEWORK_COMPONENT(TapGesture);

} // namespace sitework
