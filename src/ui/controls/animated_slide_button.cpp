// A button that a finger sliding over a row of buttons works: sliding onto it presses it, sliding off releases it, and
// chosen pointer events click it.
#include "ui/controls/animated_slide_button.h"

#include "engine_api/canvas/events/execute_events.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/sound/ui_sound_player.h"

namespace sitework {

// Lets two masks, selectEvents and clickEvents, make the button work itself. The first
// EnableEvents call turns them into event bits, so both must be filled before it. Each Handle
// method runs the base part first, then sends a click through ExecuteEvents if clickEvents asks
// for it. Enter and exit can also send a press or a release, which comes back through
// OnPointerDown or OnPointerUp into this class's own handlers.
bool AnimatedSlideButton::EnableEvents(std::int32_t mask) {
    if (!AnimatedButton::EnableEvents(mask)) {
        return false;
    }
    // The two enums number the events differently, so the bits are mapped one by one: selectEvents
    // 12 and clickEvents 2 give 14, hence up, enter and exit (28), and the select step below adds
    // down to make 30.
    const std::int32_t both = selectEvents | clickEvents;
    if ((both & kPointerMaskDown) != 0) {
        eventFlags |= kButtonPointerDown;
    }
    if ((both & kPointerMaskUp) != 0) {
        eventFlags |= kButtonPointerUp;
    }
    if ((both & kPointerMaskEnter) != 0) {
        eventFlags |= kButtonPointerEnter;
    }
    if ((both & kPointerMaskExit) != 0) {
        eventFlags |= kButtonPointerExit;
    }
    if (selectEvents != 0) {
        eventFlags |= kButtonPointerDown | kButtonPointerUp;
    }
    return true;
}

void AnimatedSlideButton::ClickSelf(PointerEventData& event) {
    ExecuteEvents::Execute(Ref<GameObject>(&GetGameObject()), &IPointerClickHandler::OnPointerClick, event);
}

void AnimatedSlideButton::HandlePointerDown(PointerEventData& event) {
    AnimatedButton::HandlePointerDown(event);
    // The base may have just started a hold; this click stops it again in OnPointerClick.
    if ((clickEvents & kPointerMaskDown) != 0) {
        ClickSelf(event);
    }
}

void AnimatedSlideButton::HandlePointerUp(PointerEventData& event) {
    AnimatedButton::HandlePointerUp(event);
    if ((clickEvents & kPointerMaskUp) != 0) {
        ClickSelf(event);
    }
}

void AnimatedSlideButton::HandlePointerEnter(PointerEventData& event) {
    AnimatedButton::HandlePointerEnter(event);
    if ((clickEvents & kPointerMaskEnter) != 0) {
        ClickSelf(event);
    }
    if ((selectEvents & kPointerMaskEnter) != 0) {
        const Ref<GameObject> self = &GetGameObject();
        ExecuteEvents::Execute(self, &ISelectHandler::OnSelect);
        // Reaches HandlePointerDown too, so a long press starts counting here and a Down bit in
        // clickEvents clicks.
        ExecuteEvents::Execute(self, &IPointerDownHandler::OnPointerDown, event);
        // A later release over this button clicks it.
        event.pointerPress = self;
        PlayUISound(additionalSoundId);
    }
}

void AnimatedSlideButton::HandlePointerExit(PointerEventData& event) {
    AnimatedButton::HandlePointerExit(event);
    if ((clickEvents & kPointerMaskExit) != 0) {
        ClickSelf(event);
    }
    if ((selectEvents & kPointerMaskExit) != 0) {
        const Ref<GameObject> self = &GetGameObject();
        // Undoes the enter steps in reverse order. An Up bit in clickEvents clicks here as well,
        // through HandlePointerUp.
        ExecuteEvents::Execute(self, &IPointerUpHandler::OnPointerUp, event);
        ExecuteEvents::Execute(self, &IDeselectHandler::OnDeselect);
    }
}

void AnimatedSlideButton::DescribeFields(FieldTable<AnimatedSlideButton>& fields) {
    fields.Inherit<AnimatedButton>();
    fields.Add("selectEvents", &AnimatedSlideButton::selectEvents);
    fields.Add("clickEvents", &AnimatedSlideButton::clickEvents);
    fields.Add("additionalSoundId", &AnimatedSlideButton::additionalSoundId);
}

SITEWORK_COMPONENT(AnimatedSlideButton);

} // namespace sitework
