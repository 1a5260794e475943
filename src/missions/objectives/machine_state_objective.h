/// The machine the player controls must switch into a given state, such as from driving to working.
#pragma once

#include "missions/objectives/listening_objective.h"
#include "missions/objectives/machine_state_objective_data.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

struct MachineStateChangedArgs;

class MachineStateObjective : public RecordedObjective<MachineStateObjectiveData, ListeningObjective> {
public:
    /// 0: any machine.
    std::int32_t machineTypeId = 0;
    /// Machine state bits; 0: any.
    std::int32_t targetState = 0;
    std::int32_t fromState = 0;

    static void DescribeFields(FieldTable<MachineStateObjective>& fields);
    static std::string FormatDescription(std::int32_t targetState, std::int32_t machineTypeId);

    void FillRecord(MachineStateObjectiveData& record) override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnStop(EndKind kind) override;
    /// A tutorial step: it cannot be reopened.
    bool CanReshowInfoByDefault() const override { return false; }

protected:
    void Unsubscribe() override;

private:
    void OnStateChanged(const MachineStateChangedArgs& args);
};

} // namespace sitework
