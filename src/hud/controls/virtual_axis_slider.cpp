// A slider whose value is an axis value: the axis follows the slider on every change and drops back to 0 when the
// finger lets go, as the slider springs back to its middle.
#include "hud/controls/virtual_axis_slider.h"

#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "hud/controls/control_input.h"
#include "ui/animation/ui_state_animator.h"

namespace sitework {

void VirtualAxisSlider::Init() {
    if (initialized) {
        // The guard keeps the change listener below from being added twice, which would write the
        // axis twice for each move of the slider.
        return;
    }
    VirtualControl::Init();
    if (sliderAnimator) {
        sliderAnimator->Init();
    }
    if (pulseAnimator) {
        pulseAnimator->Init();
    }
    slider->onValueChanged.Add({this, &VirtualAxisSlider::OnValueChanged});
    initialized = true;
}

void VirtualAxisSlider::OnValueChanged(float value) {
    // With symmetric off, a slider at -0.5 sends -1 while one at 0.5 still sends 0.5, so the
    // shorter negative travel reaches the same full deflection.
    const float sent = !symmetric && value < 0 ? 2 * value : value;
    ControlInput::Mapper().SetVirtualAxis(axisName, sent);
}

void VirtualAxisSlider::Reset(bool clearInput) {
    slider->SetValue(0);
    if (clearInput && IsEnabled()) {
        if (sliderAnimator) {
            sliderAnimator->SetState(UIState::Normal, true);
        }
        ControlInput::Mapper().SetVirtualAxis(axisName, 0);
    }
}

void VirtualAxisSlider::OnPointerUp(PointerEventData& /*event*/) {
    // Without clearInput the axis is not written directly here: the slider's own return to 0
    // passes through OnValueChanged, which sends 0.
    Reset(false);
}

void VirtualAxisSlider::SetActive(bool active) {
    if (!initialized) {
        Init();
    }
    SetEnabled(active);
    slider->SetInteractable(active);
    if (sliderAnimator) {
        sliderAnimator->SetInteractable(active);
    }
    InputAxisMapper& mapper = ControlInput::Mapper();
    if (active) {
        mapper.AddAxis(VirtualAxis(axisName));
        return;
    }
    Reset(true);
    // A slider that is switched off before it was ever switched on has no axis registered, so
    // there may be nothing to remove.
    if (mapper.HasAxis(axisName)) {
        mapper.RemoveAxis(VirtualAxis(axisName));
    }
}

void VirtualAxisSlider::DescribeFields(FieldTable<VirtualAxisSlider>& fields) {
    fields.Inherit<VirtualControl>();
    fields.Add("axisName", &VirtualAxisSlider::axisName);
    fields.Add("symmetric", &VirtualAxisSlider::symmetric);
    // Required because Init, Reset and SetActive use the slider unchecked; the animator may be
    // absent and is tested before each use.
    fields.Require("slider", &VirtualAxisSlider::slider);
    fields.Add("sliderAnimator", &VirtualAxisSlider::sliderAnimator);
}

SITEWORK_COMPONENT(VirtualAxisSlider);

} // namespace sitework
