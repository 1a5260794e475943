/// The saved state of a machine part that keeps one switch, such as a tool that is on or off.
#pragma once

#include "machines/save/game_state_record.h"

#include <string_view>

namespace sitework {

struct FlagStateRecord final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "FlagStateRecord";

    bool flag = false;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
