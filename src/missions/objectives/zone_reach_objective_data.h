/// The definition record of a zone goal: how the zone is found and which machine must reach or leave it.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class ZoneReachObjectiveData : public MissionObjectiveData {
public:
    std::int32_t reachMode = 1;
    std::int32_t zoneSource = 1;
    std::int32_t filterKind = 0;
    std::int32_t machineTypeId = 0;
    std::int32_t featureId = 1;
    std::int32_t featureLevel = 1;
    std::string locationName;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
