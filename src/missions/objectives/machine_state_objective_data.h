/// The definition record of a machine-state goal: the machine and the change of state it must make.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class MachineStateObjectiveData : public MissionObjectiveData {
public:
    std::int32_t machineTypeId = 0;
    std::int32_t targetState = 0;
    std::int32_t fromState = 0;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
