/// Grade cells of the site to their target heights, whether they stand above or below them.
#pragma once

#include "missions/objectives/ground_work_objective.h"

namespace sitework {

class GroundLevelObjective : public GroundWorkObjective {
public:
    /// The feature of machines that level.
    static constexpr std::int32_t kLevelFeature = 16;

    std::int32_t requiredFeatureLevel = 1;

    static void DescribeFields(FieldTable<GroundLevelObjective>& fields);

    std::int32_t GetWorkKind() const override { return kLevel; }
    std::type_index GetDataType() const override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
};

} // namespace sitework
