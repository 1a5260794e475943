// Hands the player's two track axes to a tracked machine's drive as its left and right commands, while the machine is
// the active one, with the HUD's pedals and steering mixed in as the keys mix them.
#include "machines/parts/track_input_relay.h"

#include "audio/core/audio_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "vehicle/controllers/simple_tracked_machine.h"

#include <algorithm>

namespace sitework {

void TrackInputRelay::DescribeFields(FieldTable<TrackInputRelay>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("leftAxis", &TrackInputRelay::leftAxis);
    fields.Add("rightAxis", &TrackInputRelay::rightAxis);
    fields.Add("target", &TrackInputRelay::target);
}

void TrackInputRelay::OnInitialize() {
    if (!target) {
        target = GetComponent<SimpleTrackedMachine>();
    }
    if (!target) {
        Log::Error(*this, "{}: the track input has no tracked drive to steer", GetGameObject().Name());
    }
}

void TrackInputRelay::OnMachineUpdate() {
    if (!IsOwnerActive() || !target) {
        return;
    }
    IMachineInput* mapper = MachineInput::Get().axes;
    leftValue = 0.0f;
    rightValue = 0.0f;
    if (mapper) {
        const float pedal = mapper->GetAxis(kPedalAxis);
        const float steer = mapper->GetAxis(kSteerAxis);
        leftValue = std::clamp(mapper->GetAxis(leftAxis) + pedal + steer, -1.0f, 1.0f);
        rightValue = std::clamp(mapper->GetAxis(rightAxis) + pedal - steer, -1.0f, 1.0f);
    }
    target->SetCommands(leftValue, rightValue);
    if (leftValue != 0.0f || rightValue != 0.0f) {
        AudioManager::MarkActivity();
    }
}

void TrackInputRelay::OnMachineStateChanged(int /*oldState*/, int newState) {
    if ((newState & stateMask) == 0 && target) {
        leftValue = 0.0f;
        rightValue = 0.0f;
        target->SetCommands(0.0f, 0.0f);
    }
}

SITEWORK_MACHINE_PART(TrackInputRelay);

} // namespace sitework
