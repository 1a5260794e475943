// Drives two hinged bodies that must move as one, such as the two halves of a split gate or a pair of arms, to the same
// angle about their joints' x axes, and puts its own body's centre of mass at a marker.
#include "vehicle/controllers/joint_pair_drive.h"

#include "engine_api/objects/transform.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"

namespace sitework {

void JointPairDrive::OnInitialize() {
    if (const Ref<Rigidbody> body = GetPartBody(); body && centreOfMassMarker) {
        body->SetCenterOfMass(centreOfMassMarker->LocalPosition());
    }
    const int machineId = GetMachine().GetRecord() ? GetMachine().GetRecord()->id : 0;
    if (!jointA) {
        Log::Error(GetGameObject(), "The joint pair drive of machine {} has no first joint", machineId);
    }
    if (!jointB) {
        Log::Error(GetGameObject(), "The joint pair drive of machine {} has no second joint", machineId);
    }
}

void JointPairDrive::OnMachineLoaded() {
    // A machine comes out of a load fresh from its prefab, the pair at the joints' zero: each body turns from there,
    // and at the zero stays untouched.
    if (angle == 0) {
        return;
    }
    ApplyTargets();
    if (jointA) {
        TurnToAngle(*jointA);
    }
    if (jointB) {
        TurnToAngle(*jointB);
    }
}

void JointPairDrive::TurnToAngle(ConfigurableJoint& joint) const {
    // The drive turns the body against its target, and the anchor stays on its pin.
    Transform& own = joint.GetTransform();
    const Vector3 pin = own.TransformPoint(joint.Anchor());
    own.SetRotation(own.Rotation() * Quaternion::AngleAxis(-angle, joint.Axis()));
    own.SetPosition(own.Position() + (pin - own.TransformPoint(joint.Anchor())));
}

void JointPairDrive::OnMachineUpdate() {
    ApplyTargets();
}

void JointPairDrive::ApplyTargets() {
    const Quaternion target = Quaternion::Euler(angle, 0, 0);
    if (jointA) {
        jointA->targetRotation = target;
    }
    if (jointB) {
        jointB->targetRotation = target;
    }
}

void JointPairDrive::ResetPose() {
    angle = 0;
    if (jointA) {
        jointA->targetRotation = Quaternion::Identity();
    }
    if (jointB) {
        jointB->targetRotation = Quaternion::Identity();
    }
}

void JointPairDrive::DescribeFields(FieldTable<JointPairDrive>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("centreOfMassMarker", &JointPairDrive::centreOfMassMarker);
    fields.Add("jointA", &JointPairDrive::jointA);
    fields.Add("jointB", &JointPairDrive::jointB);
    fields.Add("angle", &JointPairDrive::angle);
}

SITEWORK_MACHINE_PART(JointPairDrive);

} // namespace sitework
