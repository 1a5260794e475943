/// The saved state of a ground work objective: the work progress of each of its tiles.
#pragma once

#include "missions/data/objective_state.h"

#include <vector>

namespace sitework {

class GroundWorkState : public ObjectiveState {
public:
    /// One per tile entry, in entry order, 0 to 1.
    std::vector<float> tileProgress;

    /// The progress is read only from saves above version 1.6.
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
