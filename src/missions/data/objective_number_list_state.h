/// A saved objective that also keeps a list of measured numbers (a ground-filling objective keeps heights in it).
#pragma once

#include "missions/data/objective_state.h"

#include <vector>

namespace sitework {

class ObjectiveNumberListState : public ObjectiveState {
public:
    std::vector<float> numberValues;

    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
