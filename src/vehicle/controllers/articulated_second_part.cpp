// The rear body of an articulated machine, on the joint that it bends at behind the front body.
#include "vehicle/controllers/articulated_second_part.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <cmath>

namespace sitework {

namespace {
/// A new angle that differs by more than this wakes a resting body to follow it.
constexpr float kWakingTurnDegrees = 0.01f;
} // namespace

void ArticulatedSecondPart::OnInitialize() {
    if (!joint) {
        joint = GetGameObject().GetComponent<ConfigurableJoint>();
    }
    if (!joint) {
        Log::Error(GetGameObject(), "{}: the rear body of an articulated machine has no joint to bend at", Name());
    }
    SetTargetAngle(targetAngle);
}

void ArticulatedSecondPart::SetTargetAngle(float degrees) {
    const bool turned = std::fabs(degrees - targetAngle) > kWakingTurnDegrees;
    targetAngle = degrees;
    if (!joint) {
        return;
    }
    joint->targetRotation = Quaternion::Euler(degrees, 0, 0);
    if (turned && HasPartBody() && GetPartBody()) {
        GetPartBody()->WakeUp();
    }
}

void ArticulatedSecondPart::DescribeFields(FieldTable<ArticulatedSecondPart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("joint", &ArticulatedSecondPart::joint);
}

SITEWORK_MACHINE_PART(ArticulatedSecondPart);

} // namespace sitework
