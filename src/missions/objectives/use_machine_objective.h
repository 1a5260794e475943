/// The player must be controlling a machine of a given type, or one with a given feature (or hanging on a machine
/// that has it). A marker can show where the wanted machine stands.
#pragma once

#include "missions/objectives/recorded_objective.h"
#include "missions/objectives/use_machine_objective_data.h"

namespace sitework {

class GameObject;

class UseMachineObjective : public RecordedObjective<UseMachineObjectiveData> {
public:
    /// Metres above the wanted machine at which the marker floats.
    static constexpr float kMarkerHeight = 5.0f;

    /// `ByType` tests the type id; any other kind tests the feature.
    MachineFilterKind filterKind = MachineFilterKind::ByType;
    std::int32_t machineTypeId = 0;
    std::int32_t featureId = 1;
    std::int32_t featureLevel = 1;
    bool showMarker = false;

    static void DescribeFields(FieldTable<UseMachineObjective>& fields);
    static std::string FormatDescription(std::int32_t filterKind, std::int32_t machineTypeId, std::int32_t featureId,
                                         std::int32_t featureLevel);

    void FillRecord(UseMachineObjectiveData& record) override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    void OnReset() override;

    /// Whether the controlled machine is the one wanted.
    bool Passes();
    Ref<GameObject> GetMarker() const { return marker; }

protected:
    void OnDestroy() override;

private:
    void RemoveMarker();

    Ref<GameObject> marker;
};

} // namespace sitework
