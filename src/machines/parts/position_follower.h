/// Keeps its object between two points at the share of a jointed part's travel: a ram's rod that slides with the
/// arm, a marker along a telescopic section.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class JointedMachinePart;
class Transform;

class PositionFollower final : public MachineComponent {
public:
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    Ref<JointedMachinePart> driver;

    void OnMachineLateUpdate() override { Follow(); }
    void OnResetPlacement() override { Snap(); }
    void OnMachineLoaded() override { Follow(); }

    /// Where the driver's position puts it, from the start point (0) to the end point (1).
    void Follow();
    /// On the start point.
    void Snap();

    static void DescribeFields(FieldTable<PositionFollower>& fields);
};

} // namespace sitework
