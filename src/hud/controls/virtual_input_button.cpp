// A button held with a finger: either a key that is down while it is held, or an axis that ramps toward a target while
// it is held and drops to 0 the moment it is let go (the throttle, the brake, the arm and bucket buttons).
#include "hud/controls/virtual_input_button.h"

#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "hud/controls/control_input.h"
#include "ui/animation/ui_state_animator.h"

#include <cmath>

namespace sitework {
namespace {

float MoveTowards(float current, float target, float step) {
    if (std::abs(target - current) <= step) {
        return target;
    }
    return current + std::copysign(step, target - current);
}

} // namespace

void VirtualInputButton::Init() {
    if (initialized) {
        return;
    }
    VirtualControl::Init();
    if (inputMode == HoldInputMode::NotConfigured) {
        Log::Error(GetGameObject(), "the hold button {} has no input mode: it works neither a key nor an axis",
                   GetGameObject().Name());
        return;
    }
    if (buttonAnimator) {
        buttonAnimator->Init();
    }
    if (pulseAnimator) {
        pulseAnimator->Init();
    }
    initialized = true;
}

void VirtualInputButton::SetActive(bool active) {
    if (!initialized) {
        Init();
    }
    SetEnabled(active);
    if (buttonAnimator) {
        buttonAnimator->SetInteractable(active);
    }
    InputAxisMapper& mapper = ControlInput::Mapper();
    if (active) {
        if (IsKeyMode()) {
            mapper.AddKey(VirtualKey(Key()));
        } else {
            mapper.AddAxis(VirtualAxis(axisName));
            SubscribeUpdate(ControlInput::Channel());
        }
        return;
    }
    // A finger that held the button when it was taken away must not ramp the axis again once the button comes
    // back; the registration itself goes without a release, as the machine that read it is gone.
    held = false;
    if (IsKeyMode()) {
        if (mapper.HasKey(Key())) {
            mapper.RemoveKey(VirtualKey(Key()));
        }
    } else {
        if (mapper.HasAxis(axisName)) {
            mapper.RemoveAxis(VirtualAxis(axisName));
        }
        UnsubscribeUpdate();
    }
}

void VirtualInputButton::OnPointerDown(PointerEventData& /*event*/) {
    if (IsKeyMode()) {
        ControlInput::Mapper().PressVirtualKey(Key());
    } else {
        held = true;
    }
}

void VirtualInputButton::OnPointerUp(PointerEventData& /*event*/) {
    Release();
}

void VirtualInputButton::Release() {
    InputAxisMapper& mapper = ControlInput::Mapper();
    if (IsKeyMode()) {
        mapper.ReleaseVirtualKey(Key());
    } else {
        held = false;
        mapper.SetVirtualAxis(axisName, 0);
    }
}

void VirtualInputButton::Reset(bool /*clearInput*/) {
    if (buttonAnimator) {
        buttonAnimator->SetState(UIState::Normal, true);
    }
    Release();
}

void VirtualInputButton::OnManagedUpdate() {
    if (!held) {
        return;
    }
    InputAxisMapper& mapper = ControlInput::Mapper();
    const float value = MoveTowards(mapper.GetAxis(axisName), targetValue, rampSpeed * Time::DeltaTime());
    mapper.SetVirtualAxis(axisName, value);
}

void VirtualInputButton::DescribeFields(FieldTable<VirtualInputButton>& fields) {
    fields.Inherit<VirtualControl>();
    fields.Add("inputMode", &VirtualInputButton::inputMode);
    fields.Add("keyCode", &VirtualInputButton::keyCode);
    fields.Add("axisName", &VirtualInputButton::axisName);
    fields.Add("targetValue", &VirtualInputButton::targetValue);
    fields.Add("rampSpeed", &VirtualInputButton::rampSpeed);
    fields.Add("buttonAnimator", &VirtualInputButton::buttonAnimator);
}

SITEWORK_COMPONENT(VirtualInputButton);

} // namespace sitework
