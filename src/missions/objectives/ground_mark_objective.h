/// Mark out cells of the site: the cells must be given the full work mark, as rolling them gives.
#pragma once

#include "missions/objectives/ground_flag_objective.h"

namespace sitework {

class GroundMarkObjective : public GroundFlagObjective {
public:
    /// The feature of machines that mark out.
    static constexpr std::int32_t kMarkFeature = 1024;
    /// The cell flag of a marked cell.
    static constexpr std::int32_t kMarkFlag = 2;

    static void DescribeFields(FieldTable<GroundMarkObjective>& fields);

    std::int32_t GetWorkParameter() const override { return kMarkFlag; }
    std::type_index GetDataType() const override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;

protected:
    float MeasureTile(const TileWorkEntry& entry) const override;
};

} // namespace sitework
