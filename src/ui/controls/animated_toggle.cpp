// The game's on/off control: a toggle whose optional state animator shows the on state, switched on lazily by its event
// getter, with an enable switch that also drives the animator and a click sound.
#include "ui/controls/animated_toggle.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/control_events.h"
#include "ui/sound/ui_sound_player.h"

namespace sitework {

Event<bool>& AnimatedToggle::GetValueChangedEvent() {
    EnableEvents(1);
    return onValueChanged;
}

bool AnimatedToggle::EnableEvents(std::int32_t mask) {
    return SetUpControlEvents(*this, mask, eventsInitialized,
                              [this] { onValueChanged.Add({this, &AnimatedToggle::UpdateState}); });
}

void AnimatedToggle::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

void AnimatedToggle::UpdateState(bool on) {
    animator->SetState(on ? UIState::Active : UIState::Normal, !GetGameObject().IsActiveInHierarchy());
}

void AnimatedToggle::SetEnabled(bool enabled, bool keepComponentEnabled) {
    if (!eventsInitialized) {
        EnableEvents(0);
    }
    Component::SetEnabled(enabled || keepComponentEnabled);
    if (animator) {
        animator->SetInteractable(enabled);
    }
}

void AnimatedToggle::OnPointerClick(PointerEventData& event) {
    Toggle::OnPointerClick(event);
    PlayUISound(clickSoundId);
}

void AnimatedToggle::DescribeFields(FieldTable<AnimatedToggle>& fields) {
    fields.Inherit<Toggle>();
    fields.Add("rectTransform", &AnimatedToggle::rectTransform);
    fields.Add("animator", &AnimatedToggle::animator);
    fields.Add("clickSoundId", &AnimatedToggle::clickSoundId);
    fields.Add("eventFlags", &AnimatedToggle::eventFlags);
}

SITEWORK_COMPONENT(AnimatedToggle);

} // namespace sitework
