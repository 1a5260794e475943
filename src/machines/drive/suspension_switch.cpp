#include "machines/drive/suspension_switch.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/core/vehicle_wheel_collider.h"

namespace sitework {

void SuspensionSwitch::DescribeFields(FieldTable<SuspensionSwitch>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("wheels", &SuspensionSwitch::wheels);
    fields.Add("softDistance", &SuspensionSwitch::softDistance);
    fields.Add("normalDistance", &SuspensionSwitch::normalDistance);
    fields.Add("softSpringFactor", &SuspensionSwitch::softSpringFactor);
    fields.Add("normalSpringFactor", &SuspensionSwitch::normalSpringFactor);
    fields.Add("softDamperFactor", &SuspensionSwitch::softDamperFactor);
    fields.Add("normalDamperFactor", &SuspensionSwitch::normalDamperFactor);
}

void SuspensionSwitch::SaveWheels() {
    for (std::size_t i = 0; i < kWheelCount; ++i) {
        if (!wheels[i]) {
            Log::Error(*this, "{}: wheel {} of the suspension switch is missing", GetGameObject().Name(), i);
            continue;
        }
        saved[i] = {wheels[i]->springRate, wheels[i]->damperRate, wheels[i]->suspensionDistance};
    }
}

void SuspensionSwitch::SetSoft(bool on) {
    softOn = on;
    for (std::size_t i = 0; i < kWheelCount; ++i) {
        VehicleWheelCollider* wheel = wheels[i].Get();
        if (!wheel) {
            continue;
        }
        // Off gives back the travel the wheel had at set-up as well as its spring and damper.
        wheel->suspensionDistance = on ? softDistance : saved[i].distance;
        wheel->springRate = on ? saved[i].spring * softSpringFactor : saved[i].spring;
        wheel->damperRate = on ? saved[i].damper * softDamperFactor : saved[i].damper;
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
