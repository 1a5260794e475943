// Recognised when the last finger leaves the screen.
#include "camera_input/gestures/release_gesture.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void ReleaseGesture::TouchEnded(const GestureTouch&) {
    if (NumTouches() == 0) {
        SetState(GestureState::Recognized);
        released.Raise();
    }
}

SITEWORK_COMPONENT(ReleaseGesture);

} // namespace sitework
