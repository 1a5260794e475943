/// The saved state of a player-operated jointed part: where along its travel it stood, whether it was locked as a
/// support, and which of its two positions it last headed for.
#pragma once

#include "machines/save/game_state_record.h"

#include <string_view>

namespace sitework {

struct JointedPartSaveState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "JointedPartSaveState";
    /// Two-position state of a part that was never toggled.
    static constexpr int kNeverToggled = 99;

    /// Normalized travel, 0 at the lower limit, 1 at the upper.
    float position = 0;
    bool locked = false;
    int toggleState = kNeverToggled;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
