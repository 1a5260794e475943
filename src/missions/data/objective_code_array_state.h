/// A saved objective that also keeps one code for each item it tracks (a surface-cover objective keeps the
/// coverage of each vertex in it).
#pragma once

#include "missions/data/objective_state.h"

#include <cstdint>
#include <vector>

namespace sitework {

class ObjectiveCodeArrayState : public ObjectiveState {
public:
    std::vector<std::int32_t> codeValues;

    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
