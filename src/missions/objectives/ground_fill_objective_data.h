/// The definition record of a filling goal: the ground type to fill with.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class GroundFillObjectiveData : public MissionObjectiveData {
public:
    std::uint8_t groundType = 0;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
