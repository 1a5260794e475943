/// The definition record of a clearing objective: the place to be cleared, before the fields of every objective
/// record.
#pragma once

#include "missions/data/mission_objective_data.h"

#include <string>

namespace sitework {

class ClearLocationObjectiveData final : public MissionObjectiveData {
public:
    std::string locationName;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
