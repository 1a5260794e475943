/// The definition record of a part-value goal: the machine, the part and the value to reach.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class MachinePartValueObjectiveData : public MissionObjectiveData {
public:
    std::int32_t machineTypeId = 0;
    std::int32_t partId = -1;
    std::int32_t compareMode = 1;
    float valueDivisor = 0;
    float targetValue = 0;
    bool useTarget = true;
    /// Read only from saves above version 1.5.
    std::string partName;
    std::uint8_t valueKind = 0;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
