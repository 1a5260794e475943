// Writes the device's tilt into a named virtual axis, so that the steering reads a tilted device exactly as it reads
// the on-screen steering stick.
#include "camera_input/input/tilt_axis_control.h"

#include "camera_input/input/player_input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void TiltAxisControl::DescribeFields(FieldTable<TiltAxisControl>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("axisName", &TiltAxisControl::axisName);
    fields.Add("useSideAxis", &TiltAxisControl::useSideAxis);
}
SITEWORK_COMPONENT(TiltAxisControl);

void TiltAxisControl::Init() {
    ManagedBehaviour::Init();
    if (PlayerInput::IsTiltSteering()) {
        SetShown(true, true);
    }
}

void TiltAxisControl::HideInTiltMode() {
    if (PlayerInput::IsTiltSteering()) {
        SetShown(false, true);
    }
}

void TiltAxisControl::SetShown(bool show, bool alsoEnable) {
    GetGameObject().SetActive(show);
    if (alsoEnable) {
        SetEnabled(show);
    }
}

void TiltAxisControl::SetEnabled(bool enable) {
    InputAxisMapper& mapper = PlayerInput::GetAxisMapper();
    if (enable) {
        Component::SetEnabled(true);
        mapper.AddAxis(VirtualAxis(axisName));
        SubscribeUpdate(PlayerInput::Instance());
        ResetAxis();
        return;
    }
    if (mapper.HasAxis(axisName)) {
        // Still enabled here, so the axis is left at 0 for whoever registers the name next.
        ResetAxis();
        mapper.RemoveAxis(VirtualAxis(axisName));
    }
    UnsubscribeUpdate();
    Component::SetEnabled(false);
}

void TiltAxisControl::ResetAxis() {
    if (IsEnabled()) {
        PlayerInput::GetAxisMapper().SetVirtualAxis(axisName, 0);
    }
}

void TiltAxisControl::OnManagedUpdate() {
    if (IsEnabled()) {
        PlayerInput::GetAxisMapper().SetVirtualAxis(axisName, PlayerInput::GetTiltAxis(useSideAxis));
    }
}

} // namespace sitework
