// What a hitch between two bodies allows, as content gives it: the motions of the linear axes and the limits, set on
// every joint that the hitch makes.
#include "foundation/physics/hitch_joint_limits.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void HitchJointLimits::DescribeFields(FieldTable<HitchJointLimits>& fields) {
    fields.Add("xMotion", &HitchJointLimits::xMotion);
    fields.Add("yMotion", &HitchJointLimits::yMotion);
    fields.Add("zMotion", &HitchJointLimits::zMotion);
    fields.Add("linearLimit", &HitchJointLimits::linearLimit);
    fields.Add("lowAngularXLimit", &HitchJointLimits::lowAngularXLimit);
    fields.Add("highAngularXLimit", &HitchJointLimits::highAngularXLimit);
    fields.Add("angularYLimit", &HitchJointLimits::angularYLimit);
    fields.Add("angularZLimit", &HitchJointLimits::angularZLimit);
}

void HitchJointLimits::ApplyTo(JointSettings& joint) const {
    joint.linearLimit = linearLimit;
    joint.xMotion = xMotion;
    joint.yMotion = yMotion;
    joint.zMotion = zMotion;
    joint.lowAngularXLimit = lowAngularXLimit;
    joint.highAngularXLimit = highAngularXLimit;
    joint.angularYLimit = angularYLimit;
    joint.angularZLimit = angularZLimit;
    const JointDrive slack{0, 0, 0};
    joint.angularXDrive = slack;
    joint.angularYZDrive = slack;
    joint.rotationDriveMode = RotationDriveMode::Slerp;
}

} // namespace sitework
