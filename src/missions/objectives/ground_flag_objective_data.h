/// The definition record of a survey goal; it adds only its sentence.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class GroundFlagObjectiveData : public MissionObjectiveData {
public:
    std::string GetDefaultTitle() const override;
};

} // namespace sitework
