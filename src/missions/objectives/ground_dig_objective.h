/// Dig cells of the site down to their target depths.
#pragma once

#include "missions/objectives/ground_work_objective.h"

namespace sitework {

class GroundDigObjective : public GroundWorkObjective {
public:
    /// The feature of machines that dig.
    static constexpr std::int32_t kDigFeature = 8;

    std::int32_t requiredFeatureLevel = 1;

    static void DescribeFields(FieldTable<GroundDigObjective>& fields);

    std::int32_t GetWorkKind() const override { return kCut; }
    std::type_index GetDataType() const override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    /// The target highlight is its information too.
    void ShowInformation() override;
};

} // namespace sitework
