/// The definition record of a coupling goal: the mode and the two machine filters.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class CouplingObjectiveData : public MissionObjectiveData {
public:
    std::int32_t couplingMode = 0;
    std::int32_t carrierKind = 0;
    std::int32_t carrierTypeId = 0;
    std::int32_t carrierFeatureId = 1;
    std::int32_t carrierFeatureLevel = 1;
    std::int32_t attachedKind = 0;
    std::int32_t attachedTypeId = 0;
    std::int32_t attachedFeatureId = 1;
    std::int32_t attachedFeatureLevel = 1;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
