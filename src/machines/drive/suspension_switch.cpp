// Switches the suspension of four wheels between their normal setting and a soft one with a longer travel: a loader's
// ride control, soft while it drives and firm again at work.
#include "machines/drive/suspension_switch.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"
#include "vehicle/core/vehicle_wheel_collider.h"

namespace sitework {

void SuspensionSwitch::DescribeFields(FieldTable<SuspensionSwitch>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("wheelA", &SuspensionSwitch::wheelA);
    fields.Require("wheelB", &SuspensionSwitch::wheelB);
    fields.Require("wheelC", &SuspensionSwitch::wheelC);
    fields.Require("wheelD", &SuspensionSwitch::wheelD);
    fields.Add("softDistance", &SuspensionSwitch::softDistance);
    fields.Add("normalDistance", &SuspensionSwitch::normalDistance);
    fields.Add("softSpringFactor", &SuspensionSwitch::softSpringFactor);
    fields.Add("normalSpringFactor", &SuspensionSwitch::normalSpringFactor);
    fields.Add("softDamperFactor", &SuspensionSwitch::softDamperFactor);
    fields.Add("normalDamperFactor", &SuspensionSwitch::normalDamperFactor);
}

// Each slot refers to this object's own fields, so writing through it, even through a const one,
// changes the saved values. Wheels A to D pair up with distances 0 to 3.
std::array<SuspensionSwitch::Slot, SuspensionSwitch::kWheelCount> SuspensionSwitch::Slots() {
    return {{{wheelA, savedSpringA, savedDamperA, savedDistances[0]},
             {wheelB, savedSpringB, savedDamperB, savedDistances[1]},
             {wheelC, savedSpringC, savedDamperC, savedDistances[2]},
             {wheelD, savedSpringD, savedDamperD, savedDistances[3]}}};
}

// Takes what the wheels hold at the call. On soft wheels that would become the normal setting, so
// it has to run before `SetSoft(true)`.
void SuspensionSwitch::SaveWheels() {
    for (const Slot& slot : Slots()) {
        if (slot.wheel) {
            slot.spring = slot.wheel->springRate;
            slot.damper = slot.wheel->damperRate;
            slot.distance = slot.wheel->suspensionDistance;
        }
    }
}

void SuspensionSwitch::OnInitialize() {
    SaveWheels();
    // A machine already driving is made soft here without waiting for a state change.
    if (GetMachine().GetState() == Machine::kDriving) {
        SetSoft(true);
    }
}

void SuspensionSwitch::OnMachineStateChanged(int /*oldState*/, int newState) {
    if ((newState == Machine::kDriving) != softOn) {
        SetSoft(newState == Machine::kDriving);
    }
}

void SuspensionSwitch::OnResetPlacement() {
    // Clears `softOn` first; otherwise a driving machine would already count as soft and the call
    // below would set nothing.
    Reset();
    OnMachineStateChanged(0, GetMachine().GetState());
}

// The factors apply to the saved values, not to the wheel's current ones, so repeated calls do not
// add up: a saved spring of 40000 gives 20000 each time by default.
void SuspensionSwitch::SetSoft(bool on) {
    softOn = on;
    for (const Slot& slot : Slots()) {
        if (!slot.wheel) {
            continue;
        }
        VehicleWheelCollider& wheel = *slot.wheel;
        // Off gives back the travel the wheel had at set-up as well as its spring and damper.
        wheel.SetSuspension(on ? softDistance : slot.distance, on ? slot.spring * softSpringFactor : slot.spring,
                            on ? slot.damper * softDamperFactor : slot.damper);
    }
}

void SuspensionSwitch::Reset() {
    if (softOn) {
        SetSoft(false);
    }
}

// Works apart from `softOn` and the saved values, and wants unscaled rates. The travel is compared
// exactly: by default a wheel at 0.3 m goes first to 1.0 m with a tenth of the spring, and one at
// 1.0 m to 0.5 m with half.
void SuspensionSwitch::ToggleWheel(VehicleWheelCollider& wheel, float spring, float damper) {
    if (wheel.suspensionDistance == normalDistance) {
        wheel.SetSuspension(softDistance, spring * softSpringFactor, damper * softDamperFactor);
    } else {
        wheel.SetSuspension(normalDistance, spring * normalSpringFactor, damper * normalDamperFactor);
    }
}

SITEWORK_MACHINE_PART(SuspensionSwitch);

} // namespace sitework
