/// The definition record of a levelling goal; it adds only its sentence.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class GroundFlattenObjectiveData : public MissionObjectiveData {
public:
    std::string GetDefaultTitle() const override;
};

} // namespace sitework
