// The game's button: a click with its sound, opt-in pointer events, a long press that swallows the click after it, an
// optional state animator that shows it enabled or disabled, an icon and a caption, and one temporary listener that can
// be put in front of its usual ones.
#include "ui/controls/animated_button.h"

#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/input/input.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/control_events.h"
#include "ui/sound/ui_sound_player.h"

namespace sitework {

// Turns pointer and Submit callbacks into the button's own events, gated by the bits in
// eventFlags. A getter sets its bit through EnableEvents, whose first call also readies the
// animator. The down, up, enter and exit overrides run the Selectable part first, then a virtual
// Handle method if a bit asks for it and input is accepted. A press starts HoldRoutine; release,
// exit, a click or disabling stops it. A hold that fires sets longPressFired, so OnPointerClick
// drops the click that follows. Submit has its own path and coroutine.
Event<>& AnimatedButton::GetClickEvent() {
    EnableEvents(kButtonClick);
    return onClick;
}

AnimatedButton::PointerEvent& AnimatedButton::GetPointerDownEvent() {
    EnableEvents(kButtonPointerDown);
    return pointerDownEvent;
}

AnimatedButton::PointerEvent& AnimatedButton::GetPointerUpEvent() {
    EnableEvents(kButtonPointerUp);
    return pointerUpEvent;
}

AnimatedButton::PointerEvent& AnimatedButton::GetPointerEnterEvent() {
    EnableEvents(kButtonPointerEnter);
    return pointerEnterEvent;
}

AnimatedButton::PointerEvent& AnimatedButton::GetPointerExitEvent() {
    EnableEvents(kButtonPointerExit);
    return pointerExitEvent;
}

Event<>& AnimatedButton::GetLongPressEvent() {
    EnableEvents(kButtonLongPress);
    return longPressEvent;
}

bool AnimatedButton::EnableEvents(std::int32_t mask) {
    // animatorReady turns true only if an animator exists, so later code tests this flag alone
    // before using the animator.
    return SetUpControlEvents(*this, mask, eventsInitialized, [this] { animatorReady = true; });
}

void AnimatedButton::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

void AnimatedButton::SetEnabled(bool enabled, bool keepComponentEnabled) {
    // A mask of 0 adds no event but still runs the first-time set-up, without which the animator
    // would miss the new state.
    EnableEvents(0);
    Component::SetEnabled(enabled || keepComponentEnabled);
    if (animatorReady) {
        animator->SetInteractable(enabled);
    }
}

void AnimatedButton::SetIcon(std::shared_ptr<Sprite> sprite) {
    iconImage->SetSprite(std::move(sprite));
}

void AnimatedButton::SetIconById(IconId id) {
    SetIcon(InterfaceRoot::GetSprite(id));
}

void AnimatedButton::SetLabel(std::string_view text) {
    if (label) {
        label->SetText(text);
    }
}

// Sets both events aside, even the one not asked for. An event other than 1 or 32 leaves them
// without listeners until RestoreListeners. A second call before that would save the temporary
// listener over the usual ones.
void AnimatedButton::SetExclusiveListener(std::int32_t event, Action callback) {
    EnableEvents(kButtonClick | kButtonLongPress);
    savedClickEvent = std::move(onClick);
    savedLongPressEvent = std::move(longPressEvent);
    onClick = Event<>();
    longPressEvent = Event<>();
    if (event != kButtonClick && event != kButtonLongPress) {
        return;
    }
    Event<>& target = event == kButtonLongPress ? longPressEvent : onClick;
    // The callback comes first, then the usual listeners hear the same press: for event 32,
    // RestoreListeners raises the long press again on them.
    target.Add({this, [this, event, callback] {
                    callback();
                    RestoreListeners(event);
                }});
}

// Listeners added since SetExclusiveListener go away with the temporary events, and a call with
// nothing saved leaves both events empty.
void AnimatedButton::RestoreListeners(std::int32_t event) {
    onClick = std::move(savedClickEvent);
    longPressEvent = std::move(savedLongPressEvent);
    savedClickEvent = Event<>();
    savedLongPressEvent = Event<>();
    if (event == kButtonLongPress) {
        longPressEvent.Raise();
    } else if (event == kButtonClick) {
        onClick.Raise();
    }
}

void AnimatedButton::SetLongPressRunning(bool running) {
    // Without this check a second start would overwrite the handle of the running coroutine, and
    // the first could not be stopped.
    if (running == longPressRunning) {
        return;
    }
    if (running) {
        longPressRoutine = StartCoroutine(HoldRoutine());
    } else {
        longPressRoutine.Stop();
    }
    longPressRunning = running;
}

Routine AnimatedButton::HoldRoutine() {
    co_await RealSeconds(longPressTime);
    // Both flags change before the raise, so a listener that disables the button does not make
    // OnDisable stop this coroutine from within itself.
    longPressRunning = false;
    longPressFired = true;
    longPressEvent.Raise();
    co_await NextFrame();
}

void AnimatedButton::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (Has(kButtonPointerDown | kButtonLongPress) && AcceptsPointer()) {
        HandlePointerDown(event);
    }
}

void AnimatedButton::OnPointerUp(PointerEventData& event) {
    Selectable::OnPointerUp(event);
    if (Has(kButtonPointerUp | kButtonLongPress) && AcceptsPointer()) {
        HandlePointerUp(event);
    }
}

void AnimatedButton::OnPointerEnter(PointerEventData& event) {
    Selectable::OnPointerEnter(event);
    if (Has(kButtonPointerEnter) && AcceptsPointer()) {
        HandlePointerEnter(event);
    }
}

void AnimatedButton::OnPointerExit(PointerEventData& event) {
    Selectable::OnPointerExit(event);
    if (Has(kButtonPointerExit | kButtonLongPress) && AcceptsPointer()) {
        HandlePointerExit(event);
    }
}

void AnimatedButton::HandlePointerDown(PointerEventData& event) {
    if (Has(kButtonPointerDown)) {
        pointerDownEvent.Raise(event);
    }
    if (Has(kButtonLongPress)) {
        // A hold that fired and was let go off the button sent no click to swallow; this press starts afresh.
        longPressFired = false;
        SetLongPressRunning(true);
    }
}

void AnimatedButton::HandlePointerUp(PointerEventData& event) {
    if (Has(kButtonPointerUp)) {
        pointerUpEvent.Raise(event);
    }
    if (Has(kButtonLongPress) && longPressRunning) {
        SetLongPressRunning(false);
    }
}

void AnimatedButton::HandlePointerEnter(PointerEventData& event) {
    pointerEnterEvent.Raise(event);
}

void AnimatedButton::HandlePointerExit(PointerEventData& event) {
    if (Has(kButtonPointerExit)) {
        pointerExitEvent.Raise(event);
    }
    if (Has(kButtonLongPress) && longPressRunning) {
        SetLongPressRunning(false);
    }
}

void AnimatedButton::OnPointerClick(PointerEventData& event) {
    if (Has(kButtonLongPress)) {
        if (longPressFired) {
            longPressFired = false;
        } else {
            Button::OnPointerClick(event);
        }
        // A click can come while the hold still runs, as when a slide button clicks itself on
        // pointer down.
        if (longPressRunning) {
            SetLongPressRunning(false);
        }
    } else {
        Button::OnPointerClick(event);
    }
    // Plays for a swallowed click too.
    PlayUISound(clickSoundId);
}

void AnimatedButton::OnSubmit() {
    // Pressed with the menus' Submit, as a controller's A: it clicks, with its sound, as a tap would. A button that
    // has a long press waits to see whether the key is held as long as a finger would be.
    if (!AcceptsInput()) {
        return;
    }
    if (Has(kButtonLongPress)) {
        // A repeated Submit restarts the wait, so one press cannot end in two clicks.
        submitHoldRoutine.Stop();
        submitHoldRoutine = StartCoroutine(SubmitHoldRoutine());
        return;
    }
    ClickBySubmit();
}

void AnimatedButton::ClickBySubmit() {
    Button::OnSubmit();
    PlayUISound(clickSoundId);
}

// Polls once a frame, the key before the clock. With longPressTime 1 and Submit at 10.0, end is
// 11.0: let go at 10.4, it clicks on the next poll; still held at the first poll from 11.0 on, it
// raises the long press with no click or sound. longPressFired stays untouched, so no later
// pointer click is swallowed.
Routine AnimatedButton::SubmitHoldRoutine() {
    const float end = Time::UnscaledTime() + longPressTime;
    while (Input::GetButton(EventSystem::kSubmitAxis)) {
        if (Time::UnscaledTime() >= end) {
            longPressEvent.Raise();
            co_return;
        }
        co_await NextFrame();
    }
    ClickBySubmit();
}

void AnimatedButton::OnDisable() {
    Selectable::OnDisable();
    // Otherwise a hold that fired before the button was disabled could swallow the first click
    // after it is enabled again.
    longPressFired = false;
    if (longPressRunning) {
        SetLongPressRunning(false);
    }
    if (animatorReady && animator->CurrentState() == UIState::Active) {
        animator->SetState(UIState::Normal, true);
    }
}

void AnimatedButton::DescribeFields(FieldTable<AnimatedButton>& fields) {
    fields.Inherit<Selectable>();
    fields.Add("rectTransform", &AnimatedButton::rectTransform);
    fields.Add("iconImage", &AnimatedButton::iconImage);
    fields.Add("label", &AnimatedButton::label);
    fields.Add("longPressTime", &AnimatedButton::longPressTime);
    fields.Add("animator", &AnimatedButton::animator);
    fields.Add("clickSoundId", &AnimatedButton::clickSoundId);
    fields.Add("eventFlags", &AnimatedButton::eventFlags);
}

SITEWORK_COMPONENT(AnimatedButton);

} // namespace sitework
