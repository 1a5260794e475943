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
    /// Where a joint's body stands at the joint's zero, against the body it is connected to.
    struct RestPose {
        Quaternion rotation;
        Vector3 anchor; // the joint's anchor, in the connected body's space
    };
    void ApplyTargets();
    static RestPose RestOf(const ConfigurableJoint& joint);
    void PoseAtAngle(ConfigurableJoint& joint, const RestPose& rest) const;

    RestPose restA;
    RestPose restB;
};

} // namespace sitework
