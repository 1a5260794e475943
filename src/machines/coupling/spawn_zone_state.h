/// The saved state of a parking zone: the machine ids parked in it, in the order they were parked.
#pragma once

#include "machines/save/game_state_record.h"

#include <vector>

namespace sitework {

struct SpawnZoneState final : GameStateRecord {
    static constexpr std::string_view kClassName = "SpawnZoneState"; // enters the save file

    bool hasParked = false;
    std::vector<std::int32_t> parkedIds;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
