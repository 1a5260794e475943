/// The player must pick a location of a given kind, and optionally a given number, as the navigation target of the
/// minimap.
#pragma once

#include "missions/objectives/mission_objective.h"

namespace sitework {

struct NavigationTargetChangedArgs;

class NavigationTargetObjective : public MissionObjective {
public:
    std::int32_t locationKind = 0;
    /// 0: any location of the kind.
    std::int32_t locationId = 0;

    static void DescribeFields(FieldTable<NavigationTargetObjective>& fields);
    static std::string FormatDescription(std::int32_t locationKind, std::int32_t locationId);

    std::type_index GetDataType() const override;
    void PrepareData() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    Routine EndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    void OnReset() override;

    bool IsConditionMet() const { return conditionMet; }
    bool IsListening() const { return listening; }

protected:
    void OnDestroy() override;

private:
    void OnTargetChanged(const NavigationTargetChangedArgs& args);
    void StopListening();

    bool conditionMet = false;
    bool listening = false;
};

} // namespace sitework
