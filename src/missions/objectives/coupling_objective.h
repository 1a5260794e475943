/// A machine that passes one filter must be loaded onto, or unloaded from, a machine that passes a second filter:
/// the carrier's deck (its parking zone) holds the machines loaded on it, and each loading and unloading is reported
/// on the machine-load channel.
#pragma once

#include "missions/objectives/coupling_objective_data.h"
#include "missions/objectives/listening_objective.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

class MachineSpawnZone;
struct MachineLoadChangedArgs;

/// Which machines a filter of the coupling goal passes.
struct CouplingMachineFilter {
    MachineFilterKind kind = MachineFilterKind::ByType;
    std::int32_t machineTypeId = 0;
    std::int32_t featureId = 1;
    std::int32_t featureLevel = 1;

    static void DescribeFields(FieldTable<CouplingMachineFilter>& fields);
};

class CouplingObjective : public RecordedObjective<CouplingObjectiveData, ListeningObjective> {
public:
    enum Mode : std::int32_t { kCoupled = 0, kUncoupled = 1 };

    std::int32_t couplingMode = kCoupled;
    /// Non-zero: the present couplings are not tested and no event is watched.
    std::int32_t skipInitialCheck = 0;
    CouplingMachineFilter carrierFilter;
    CouplingMachineFilter attachedFilter;

    static void DescribeFields(FieldTable<CouplingObjective>& fields);
    static std::string FormatDescription(std::int32_t couplingMode, const std::string& carrier,
                                         const std::string& attached);
    /// The deck of the machine, or none.
    static Ref<MachineSpawnZone> GetCouplingPart(const Machine& machine);

    void FillRecord(CouplingObjectiveData& record) override;
    std::string GetDefaultText() override;
    /// The plain message: what is to be loaded onto, or off, what.
    void ShowInformation() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnStop(EndKind kind) override;

protected:
    void Unsubscribe() override;

private:
    bool Passes(const Machine& machine, const CouplingMachineFilter& filter);
    std::string FilterLabel(const CouplingMachineFilter& filter);
    void OnMachineLoadChanged(const MachineLoadChangedArgs& args);
};

} // namespace sitework
