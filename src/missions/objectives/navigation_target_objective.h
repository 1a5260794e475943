/// The player must pick a location of a given kind, and optionally a given number, as the navigation target of the
/// minimap.
#pragma once

#include "missions/objectives/listening_objective.h"
#include "missions/objectives/navigation_target_objective_data.h"
#include "missions/objectives/recorded_objective.h"

namespace sitework {

struct NavigationTargetChangedArgs;

class NavigationTargetObjective : public RecordedObjective<NavigationTargetObjectiveData, ListeningObjective> {
public:
    std::int32_t locationKind = 0;
    /// 0: any location of the kind.
    std::int32_t locationId = 0;

    static void DescribeFields(FieldTable<NavigationTargetObjective>& fields);
    static std::string FormatDescription(std::int32_t locationKind, std::int32_t locationId);

    void FillRecord(NavigationTargetObjectiveData& record) override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    bool OnActivate(const ObjectiveState* savedState) override;

protected:
    void Unsubscribe() override;

private:
    void OnTargetChanged(const NavigationTargetChangedArgs& args);
};

} // namespace sitework
