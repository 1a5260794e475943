/// The saved state of a part whose lamps or objects follow a flag set: the set's bits.
#pragma once

#include "machines/save/game_state_record.h"

#include <cstdint>
#include <string_view>

namespace sitework {

struct FlagSetState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "FlagSetState";

    std::int32_t flags = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
