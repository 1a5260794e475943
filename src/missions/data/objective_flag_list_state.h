/// A saved objective that also keeps one flag for each item it tracks.
#pragma once

#include "missions/data/objective_state.h"

#include <vector>

namespace sitework {

class ObjectiveFlagListState : public ObjectiveState {
public:
    std::vector<bool> flagValues;

    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
