/// The definition record of a machine goal: the machine type or the feature the controlled machine must have.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class UseMachineObjectiveData : public MissionObjectiveData {
public:
    std::int32_t filterKind = 0;
    std::int32_t machineTypeId = 0;
    std::int32_t featureId = 1;
    std::int32_t featureLevel = 1;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
