// Recognised as soon as a finger touches the screen.
#include "camera_input/gestures/press_gesture.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void PressGesture::TouchBegan(const GestureTouch&) {
    if (NumTouches() == 1) {
        SetState(GestureState::Recognized);
        pressed.Raise();
    }
}

SITEWORK_COMPONENT(PressGesture);

} // namespace sitework
