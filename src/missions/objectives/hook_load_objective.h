/// A load of a given cargo must be hooked onto, or released from, the crane hook of a machine.
#pragma once

#include "missions/objectives/hook_load_objective_data.h"
#include "missions/objectives/listening_objective.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

struct HookLoadChangedArgs;

class HookLoadObjective : public RecordedObjective<HookLoadObjectiveData, ListeningObjective> {
public:
    enum class HookMode : std::int32_t { Hooked = 0, Released = 1 };

    std::int32_t machineTypeId = 0;
    MachineFilterKind machineFilter = MachineFilterKind::ByType;
    std::int32_t featureId = 1;
    std::int32_t featureLevel = 1;
    HookMode hookMode = HookMode::Hooked;
    /// Cargo definition name of the load; empty: any load.
    std::string loadName;

    static void DescribeFields(FieldTable<HookLoadObjective>& fields);
    static std::string FormatDescription(std::int32_t hookMode, const std::string& loadName,
                                         std::int32_t machineTypeId);

    void FillRecord(HookLoadObjectiveData& record) override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnStop(EndKind kind) override;
    bool ShowsCompletionNotice() const override { return !IsOptional(); }

protected:
    void Unsubscribe() override;

private:
    void OnHookLoadChanged(const HookLoadChangedArgs& args);
};

} // namespace sitework
