/// The definition record of a road surface goal: which kind of road tool works the surface.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class SurfaceCoverObjectiveData : public MissionObjectiveData {
public:
    std::int32_t toolKind = 1;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
