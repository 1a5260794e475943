/// The definition record of an interface goal: which goal it is.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class InterfaceStateObjectiveData : public MissionObjectiveData {
public:
    std::int32_t interfaceState = 0;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
