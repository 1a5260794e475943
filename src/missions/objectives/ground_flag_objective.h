/// Survey cells of the site: the cells must be given the survey flag. At the end the flag is written into every
/// target cell, with a gentle relief.
#pragma once

#include "missions/objectives/ground_work_objective.h"

namespace sitework {

class GroundFlagObjective : public GroundWorkObjective {
public:
    /// The feature of machines that survey.
    static constexpr std::int32_t kSurveyFeature = 0x4000;

    std::int32_t requiredFeatureLevel = 1;

    static void DescribeFields(FieldTable<GroundFlagObjective>& fields);

    std::int32_t GetWorkKind() const override { return kSetFlag; }
    std::int32_t GetWorkParameter() const override { return kReliefFlag; }
    std::type_index GetDataType() const override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    /// Stopping only takes the outline away; the flags are never written then.
    void OnStop(EndKind kind) override;

protected:
    float MeasureTile(const TileWorkEntry& entry) const override;
};

} // namespace sitework
