// Recognised when the fingers leave the screen soon after they touched it, without having moved far.
#include "camera_input/gestures/tap_gesture.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

namespace sitework {

void TapGesture::TouchBegan(const GestureTouch&) {
    if (NumTouches() == 1) {
        startTime = Time::UnscaledTime();
        startPosition = ScreenPosition();
    }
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
    if (Time::UnscaledTime() - startTime <= timeLimit) {
        SetState(GestureState::Recognized);
        tapped.Raise();
    } else {
        SetState(GestureState::Failed);
    }
}

void TapGesture::DescribeFields(FieldTable<TapGesture>& fields) {
    fields.Add("timeLimit", &TapGesture::timeLimit);
    fields.Add("distanceLimit", &TapGesture::distanceLimit);
}

SITEWORK_COMPONENT(TapGesture);

} // namespace sitework
