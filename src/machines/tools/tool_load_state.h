/// The saved load of a digging tool: how full it is and of what, so that a bucket carried full comes back full.
#pragma once

#include "machines/save/game_state_record.h"

#include <cstdint>
#include <string_view>

namespace sitework {

struct ToolLoadState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "ToolLoadState";

    /// 0..1 of the tool's capacity.
    float fillLevel = 0;
    /// The loose material held; 0 when empty.
    std::uint8_t material = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
