/// The saved state of a machine's material outlet: whether it pours, whether its parts were once far enough out,
/// and the position of its switchable outlet.
#pragma once

#include "machines/save/game_state_record.h"

#include <cstdint>
#include <string_view>

namespace sitework {

struct DumpState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "DumpState";

    bool active = false;
    bool requirementsMet = false;
    std::int32_t switchState = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
