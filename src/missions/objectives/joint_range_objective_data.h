/// The definition record of a joint goal: the machine, and which sentence it shows.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class JointRangeObjectiveData : public MissionObjectiveData {
public:
    std::int32_t machineTypeId = 0;
    bool previewMode = false;
    bool usePrimaryText = true;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
