/// Turns its own object about one axis in step with a jointed part's travel: a flap, a lever or a linkage that
/// moves with an arm from `minAngle` at one end of its travel to `maxAngle` at the other.
#pragma once

#include "engine_api/math/vector3.h"
#include "machines/core/machine_component.h"

namespace sitework {

class JointedMachinePart;

class LinkedRotationPart final : public MachineComponent {
public:
    enum Axis : int { kX = 0, kY = 1, kZ = 2 };

    Ref<JointedMachinePart> source;
    int axis = kX;
    /// Degrees.
    float minAngle = 0.0f;
    float maxAngle = 90.0f;
    /// The local Euler angles last applied, degrees.
    Vector3 euler;

    void OnMachineLateUpdate() override { Apply(); }
    void OnPoseRestored(int /*mode*/) override { Apply(); }
    void OnResetPlacement() override { Apply(); }
    void OnMachineLoaded() override { Apply(); }

    void Apply();

    static void DescribeFields(FieldTable<LinkedRotationPart>& fields);
};

} // namespace sitework
