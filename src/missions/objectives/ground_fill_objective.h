/// Fill cells of the site up to their target heights, with material of a ground type or any.
#pragma once

#include "missions/objectives/ground_work_objective.h"

namespace sitework {

class GroundFillObjective : public GroundWorkObjective {
public:
    /// The feature of machines that fill.
    static constexpr std::int32_t kFillFeature = 128;

    static void DescribeFields(FieldTable<GroundFillObjective>& fields);

    std::int32_t GetWorkKind() const override { return kFill; }
    std::type_index GetDataType() const override;
    void PrepareData() override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;

protected:
    float MeasureTile(const TileWorkEntry& entry) const override;
    void SetToolTarget(bool active) override;
};

} // namespace sitework
