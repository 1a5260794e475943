/// The definition record of a grading goal; it adds only its sentence.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class GroundLevelObjectiveData : public MissionObjectiveData {
public:
    std::string GetDefaultTitle() const override;
};

} // namespace sitework
