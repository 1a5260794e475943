/// The definition record of a navigation goal: the kind of location to pick, and optionally its number.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class NavigationTargetObjectiveData : public MissionObjectiveData {
public:
    std::int32_t locationKind = 0;
    std::int32_t locationId = 0;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
