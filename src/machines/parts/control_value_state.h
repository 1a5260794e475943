/// The saved state of a machine value such as a tank's fill level: one float.
#pragma once

#include "machines/save/game_state_record.h"

#include <string_view>

namespace sitework {

struct ControlValueState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "ControlValueState";

    float value = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
