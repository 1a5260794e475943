/// Drives two hinged bodies that must move as one, such as the two halves of a split gate or a pair of arms, to the
/// same angle about their joints' x axes, and puts its own body's centre of mass at a marker.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class ConfigurableJoint;
class Transform;

class JointPairDrive final : public MachineComponent {
public:
    Ref<Transform> centreOfMassMarker;
    Ref<ConfigurableJoint> jointA;
    Ref<ConfigurableJoint> jointB;
    /// Degrees about the joints' x axes. Whoever moves the pair writes it; the part only reads and resets it.
    float angle = 0;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnResetPlacement() override { ResetPose(); }
    void OnPoseRestored(int /*mode*/) override { ResetPose(); }
    /// A machine loaded out of play shows the pair at the angle that the load gave it, as its drive would turn it.
    void OnMachineLoaded() override;

    /// Back to the joints' zero.
    void ResetPose();

    static void DescribeFields(FieldTable<JointPairDrive>& fields);

private:
    void ApplyTargets();
    /// Turns the joint's body from the joint's zero to the angle, about the joint's axis through its anchor.
    void TurnToAngle(ConfigurableJoint& joint) const;
};

} // namespace sitework
