// A flap that the game drives to one of two rotations, closed or open, on a soft angular drive: a dispenser's chute, a
// hatch.
#include "machines/parts/two_position_hinge.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/parts/indexed_part_pose_state.h"

namespace sitework {

namespace {
/// A stored position this close to the body's origin, or a rotation this close to none, was never a pose.
constexpr float kUnsetPositionSqr = 0.01f;
constexpr float kUnsetRotationDegrees = 0.01f;
} // namespace

void TwoPositionHinge::OnInitialize() {
    // A joint set in the fields wins; the one on this object is only the fallback.
    if (!joint) {
        joint = GetGameObject().GetComponent<ConfigurableJoint>();
    }
    if (!joint) {
        Log::Info("Two-position hinge '{}' has no configurable joint", Name());
        return;
    }
    using enum ConfigurableJointMotion;
    joint->xMotion = Locked;
    joint->yMotion = Locked;
    joint->zMotion = Locked;
    // The x axis is limited even when useLimits is off; the limits already set on the joint then
    // apply.
    joint->angularXMotion = Limited;
    joint->angularYMotion = Locked;
    joint->angularZMotion = Locked;
    if (useLimits) {
        // The joint's angle runs against the flap's.
        joint->lowAngularXLimit.limit = -highLimitAngle;
        // Negating a range also swaps its ends: flap limits of 10 to 80 become -80 to -10 on the
        // joint, which keeps the low limit below the high one.
        joint->highAngularXLimit.limit = -lowLimitAngle;
    }
    joint->angularXDrive = {driveSpring, driveDamper, driveMaxForce};
    if (setCentreOfMass && HasPartBody()) {
        GetPartBody()->SetCenterOfMass(centreOfMass);
    }
    // Every hinge begins closed; ReadSaveState sets the saved position over this.
    SetPosition(kClosed);
}

// Any index other than kClosed counts as open. The index is kept even without a joint, so toggling
// and saving still follow it.
void TwoPositionHinge::SetPosition(int index) {
    positionIndex = index;
    if (joint) {
        joint->targetRotation = index != kClosed ? openRotation : closedRotation;
    }
    if (HasPartBody() && GetPartBody()) {
        // A sleeping body is not simulated, so a new target alone might not set the flap moving.
        GetPartBody()->WakeUp();
    }
}

void TwoPositionHinge::WriteSaveState() {
    auto state = std::make_shared<IndexedPartPoseState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    state->setting = positionIndex;
    // Taken relative to the machine's body, and turned back into a world pose by ReadSaveState
    // with the body's transform at that time.
    state->CapturePose(GetTransform(), GetMachine().GetBodyTransform());
}

void TwoPositionHinge::ReadSaveState() {
    MachineComponent::ReadSaveState();
    // Null for a missing record or one of another type; the hinge then keeps its current position
    // and pose.
    const auto* state = dynamic_cast<const IndexedPartPoseState*>(saveState.get());
    if (!state) {
        return;
    }
    positionIndex = state->setting;
    const Transform& machineBody = GetMachine().GetBodyTransform();
    // The threshold is a squared length, so it stands for a distance of 0.1. A stored (0.3, 0, 0)
    // gives 0.09 and is restored; (0.05, 0, 0) gives 0.0025, and the flap stays where it is.
    if (state->localPosition.SqrMagnitude() >= kUnsetPositionSqr) {
        GetTransform().SetPosition(machineBody.TransformPoint(state->localPosition));
    }
    // Tested apart from the position, so a record with only one usable half still restores that
    // half.
    if (Quaternion::Angle(state->localRotation, Quaternion::Identity()) >= kUnsetRotationDegrees) {
        GetTransform().SetRotation(machineBody.Rotation() * state->localRotation);
    }
    // Points the drive at the restored position; otherwise it would pull the flap back to the
    // closed rotation set in OnInitialize.
    SetPosition(positionIndex);
}

// The position index is not listed, as it travels in the save state. The two rotations are read at
// each SetPosition, whereas the drive and limit values reach the joint only in OnInitialize.
void TwoPositionHinge::DescribeFields(FieldTable<TwoPositionHinge>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("closedRotation", &TwoPositionHinge::closedRotation);
    fields.Add("openRotation", &TwoPositionHinge::openRotation);
    fields.Add("joint", &TwoPositionHinge::joint);
    fields.Add("setCentreOfMass", &TwoPositionHinge::setCentreOfMass);
    fields.Add("centreOfMass", &TwoPositionHinge::centreOfMass);
    fields.Add("driveSpring", &TwoPositionHinge::driveSpring);
    fields.Add("driveDamper", &TwoPositionHinge::driveDamper);
    fields.Add("driveMaxForce", &TwoPositionHinge::driveMaxForce);
    fields.Add("displayId", &TwoPositionHinge::displayId);
    fields.Add("useLimits", &TwoPositionHinge::useLimits);
    fields.Add("lowLimitAngle", &TwoPositionHinge::lowLimitAngle);
    fields.Add("highLimitAngle", &TwoPositionHinge::highLimitAngle);
}

SITEWORK_MACHINE_PART(TwoPositionHinge);

} // namespace sitework
