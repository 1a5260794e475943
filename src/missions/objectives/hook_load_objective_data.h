/// The definition record of a crane goal: the machine, whether the load must be hooked or released, and which cargo.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class HookLoadObjectiveData : public MissionObjectiveData {
public:
    std::int32_t machineTypeId = 0;
    std::int32_t hookMode = 0;
    std::string loadName;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
