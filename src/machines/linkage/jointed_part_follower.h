/// Slides its object along one of its local axes in step with a jointed part's travel: the rod of a telescopic
/// section, a cover over a sliding joint.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class JointedMachinePart;

class JointedPartFollower final : public MachineComponent {
public:
    enum Axis : std::int32_t { kX = 0, kY = 1, kZ = 2 };

    Ref<JointedMachinePart> source;
    /// The share of the source's travel over which the follower runs from its start to its end.
    float inputMin = 0;
    float inputMax = 1;
    std::int32_t axisIndex = kZ;
    /// Metres from the start to the end along the axis.
    float travel = 0;

    void OnInitialize() override { Setup(); }
    void OnMachineLateUpdate() override { Apply(); }
    void OnPoseRestored(int /*mode*/) override { Apply(); }
    void OnResetPlacement() override { Apply(); }
    void OnMachineLoaded() override { Apply(); }

    /// Takes where it stands as the start.
    void Setup();
    void Apply();

    Vector3 GetStartPosition() const { return startPosition; }
    Vector3 GetEndPosition() const { return endPosition; }

    static void DescribeFields(FieldTable<JointedPartFollower>& fields);

private:
    Vector3 startPosition;
    Vector3 endPosition;
    Vector3 currentPosition;
};

} // namespace sitework
