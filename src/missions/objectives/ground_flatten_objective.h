/// Level cells of the site to their target heights: the grading goal under its own name and sentence.
#pragma once

#include "missions/objectives/ground_level_objective.h"

namespace sitework {

class GroundFlattenObjective : public GroundLevelObjective {
public:
    static void DescribeFields(FieldTable<GroundFlattenObjective>& fields);

    std::type_index GetDataType() const override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    /// The target highlight is its information too.
    void ShowInformation() override;
};

} // namespace sitework
