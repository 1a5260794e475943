/// What a hitch between two bodies allows, as content gives it: the motions of the linear axes and the limits, set
/// on every joint that the hitch makes. The hitch swings freely within them: its angular drives are slack.
#pragma once

#include "engine_api/physics/joint_settings.h"

namespace sitework {

struct HitchJointLimits {
    // A ball hitch locks the three linear axes.
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Locked;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Locked;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Locked;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;

    static void DescribeFields(FieldTable<HitchJointLimits>& fields);

    /// Sets the motions and limits on `joint`, slackens its angular drives and turns it by its slerp drive.
    void ApplyTo(JointSettings& joint) const;
};

} // namespace sitework
