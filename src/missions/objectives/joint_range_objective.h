/// A jointed part of a given machine must be moved until its position lies in a range. Arrows along the part's axis
/// tell the player which way to move it, or the target pose is shown as a preview.
#pragma once

#include "missions/objectives/joint_range_objective_data.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

class JointedMachinePart;

class JointRangeObjective : public RecordedObjective<JointRangeObjectiveData> {
public:
    std::int32_t machineTypeId = 0;
    /// Component id of the part within the machine.
    std::int32_t partId = -1;
    /// Show the target pose as a preview, and no arrows.
    bool previewMode = false;
    bool usePrimaryText = true;
    /// The wanted range of the part's normalized position (0 at its start, 1 at its end), both ends included.
    float minValue = 0;
    float maxValue = 1.0f;

    static void DescribeFields(FieldTable<JointRangeObjective>& fields);
    static std::string FormatDescription(std::int32_t machineTypeId, bool previewMode, bool usePrimaryText);

    void FillRecord(JointRangeObjectiveData& record) override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    void ShowTarget() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    void OnReset() override;

private:
    bool InRange(float position) const { return position >= minValue && position <= maxValue; }
    /// Looks the machine and the part up when the part is missing; `logWrongKind` reports a part of another kind.
    void FindPart(bool logWrongKind);
    void HideHints();

    Ref<JointedMachinePart> part;
    Ref<Machine> machine;
};

} // namespace sitework
