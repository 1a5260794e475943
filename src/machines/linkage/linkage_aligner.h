/// Turns a lever of a linkage about one axis so that the triangle of its pivot, itself and a target closes: the lever
/// keeps the length to its pivot that it had at set-up and points where the target demands, as the link between a
/// hydraulic arm and its tool does.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class Transform;

class LinkageAligner final : public MachineComponent {
public:
    bool solveEnabled = true;
    /// The parent, unless `usePivotField`.
    Ref<Transform> pivot;
    bool usePivotField = false;
    Ref<Transform> target;
    /// Degrees added to the solved turn.
    float angleOffset = 0;
    /// For `ComputeAxis` alone: the axis comes from the reversed target direction.
    bool invertAxis = false;
    bool zeroYaw = false;
    bool zeroRoll = false;
    /// Metres from the lever to its pivot, measured at set-up.
    float baseLength = 0;
    /// The lever's turning axis, in the pivot's space.
    Vector3 axis;
    bool solveAtInit = false;

    void OnInitialize() override;
    void OnMachineLateUpdate() override { Solve(); }
    void OnResetPlacement() override { Solve(); }
    void OnMachineLoaded() override { Solve(); }

    void Setup();
    void Solve();
    /// For the author: the axis from where the three points stand. Nothing happens in a running game.
    void ComputeAxis();
    void DrawDebugLines() const;
    /// The next solve is degenerate until the next set-up.
    void ResetLength() { baseLength = 0; }

    bool IsValid() const { return valid; }

    static void DescribeFields(FieldTable<LinkageAligner>& fields);

private:
    bool valid = true;
};

} // namespace sitework
