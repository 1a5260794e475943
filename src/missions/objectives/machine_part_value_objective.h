/// A value of one or more parts of a machine must reach a target: a load bed filled to 80 %, a tank emptied.
#pragma once

#include "machines/core/i_machine_value_part.h"
#include "missions/objectives/machine_part_value_objective_data.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

class MachinePartValueObjective : public RecordedObjective<MachinePartValueObjectiveData> {
public:
    enum CompareMode : std::int32_t { kFalling = 0, kRising = 1 };

    /// 0: the machine the player controls.
    std::int32_t machineTypeId = 0;
    /// Names the part in the sentence only.
    std::string partName;
    MachineValueKind valueKind = MachineValueKind::AnyValue;
    /// Read the machine chosen for the mission instead.
    bool useMissionMachine = false;
    /// -1: the machine's first part.
    std::int32_t partId = -1;
    /// Indices into the machine's part list; empty: one part.
    std::vector<std::int32_t> partIndices;
    /// Rising: the value goes up to the target; any other mode: it comes down from 1 to it.
    std::int32_t compareMode = kRising;
    bool useTarget = true;
    /// Divides the result when the target is not used.
    float valueDivisor = 0;
    float targetValue = 0;
    bool quietIfMissing = false;

    MachinePartValueObjective();
    static void DescribeFields(FieldTable<MachinePartValueObjective>& fields);
    static std::string FormatDescription(std::int32_t machineTypeId, bool useTarget, std::int32_t compareMode,
                                         float targetValue, MachineValueKind valueKind, const std::string& partName,
                                         bool ownText);

    void FillRecord(MachinePartValueObjectiveData& record) override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    bool ShowsCompletionNotice() const override { return !IsOptional(); }

    /// The completion that one part gives by itself.
    float MeasurePart(const IMachineValuePart& part) const;

private:
    Ref<Machine> FindMachine();
    float PartShare(const IMachineValuePart& part, bool scaledByPerks) const;
};

} // namespace sitework
