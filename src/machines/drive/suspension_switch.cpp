// Switches the suspension of four wheels between their normal setting and a soft one with a longer travel, for a
// machine that lowers itself to work or to load.
#include "machines/drive/suspension_switch.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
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

std::array<SuspensionSwitch::Slot, SuspensionSwitch::kWheelCount> SuspensionSwitch::Slots() {
    return {{{wheelA, savedSpringA, savedDamperA, savedDistances[0]},
             {wheelB, savedSpringB, savedDamperB, savedDistances[1]},
             {wheelC, savedSpringC, savedDamperC, savedDistances[2]},
             {wheelD, savedSpringD, savedDamperD, savedDistances[3]}}};
}

void SuspensionSwitch::SaveWheels() {
    for (const Slot& slot : Slots()) {
        if (slot.wheel) {
            slot.spring = slot.wheel->springRate;
            slot.damper = slot.wheel->damperRate;
            slot.distance = slot.wheel->suspensionDistance;
        }
    }
}

void SuspensionSwitch::SetSoft(bool on) {
    softOn = on;
    for (const Slot& slot : Slots()) {
        if (!slot.wheel) {
            continue;
        }
        VehicleWheelCollider& wheel = *slot.wheel;
        // Off gives back the travel the wheel had at set-up as well as its spring and damper.
        wheel.suspensionDistance = on ? softDistance : slot.distance;
        wheel.springRate = on ? slot.spring * softSpringFactor : slot.spring;
        wheel.damperRate = on ? slot.damper * softDamperFactor : slot.damper;
    }
}

void SuspensionSwitch::Reset() {
    if (softOn) {
        SetSoft(false);
    }
}

void SuspensionSwitch::ToggleWheel(VehicleWheelCollider& wheel, float spring, float damper) {
    if (wheel.suspensionDistance == normalDistance) {
        wheel.suspensionDistance = softDistance;
        wheel.springRate = spring * softSpringFactor;
        wheel.damperRate = damper * softDamperFactor;
    } else {
        wheel.suspensionDistance = normalDistance;
        wheel.springRate = spring * normalSpringFactor;
        wheel.damperRate = damper * normalDamperFactor;
    }
}

SITEWORK_MACHINE_PART(SuspensionSwitch);

} // namespace sitework
