/// The player must pick a location of a given kind, and optionally a given number, as the navigation target of the
/// minimap.
#pragma once

#include "missions/objectives/listening_objective.h"

namespace sitework {

struct NavigationTargetChangedArgs;

class NavigationTargetObjective : public ListeningObjective {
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

protected:
    void Unsubscribe() override;

private:
    void OnTargetChanged(const NavigationTargetChangedArgs& args);
};

} // namespace sitework
