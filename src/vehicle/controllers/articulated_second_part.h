/// The rear body of an articulated machine, on the joint that it bends at behind the front body. No wheel of such a
/// machine steers: the drivetrain writes the angle that the joint is to stand at every physics step, and the joint's
/// own angular drive pulls the two bodies to it. The joint's x axis is the one it bends about.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class ConfigurableJoint;

class ArticulatedSecondPart final : public MachineComponent {
public:
    /// The joint to the front body; the one on this object when not named.
    Ref<ConfigurableJoint> joint;

    void OnInitialize() override;
    void OnResetPlacement() override { SetTargetAngle(0.0f); }
    void OnPoseRestored(int /*mode*/) override { SetTargetAngle(0.0f); }

    /// Degrees about the joint's x axis, positive as the joint counts them.
    void SetTargetAngle(float degrees);
    float GetTargetAngle() const { return targetAngle; }

    static void DescribeFields(FieldTable<ArticulatedSecondPart>& fields);

private:
    float targetAngle = 0.0f;
};

} // namespace sitework
