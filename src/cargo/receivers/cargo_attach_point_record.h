/// The saved state of a single-load attach point: whether a piece is attached and which, with its whole cargo
/// record, so that its mission binding, its tank's fill and the pieces in its own rack come back with it.
#pragma once

#include "cargo/save/cargo_record.h"
#include "machines/save/game_state_record.h"

#include <string>

namespace sitework {

class CargoAttachPointRecord final : public GameStateRecord {
public:
    static constexpr std::string_view kClassName = "CargoAttachPointRecord";

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;

    bool attached = false;
    std::string cargoName;
    std::string cargoId;
    /// Saves older than 2.4 have none; `hasRecord` says whether it was read.
    CargoRecord record;
    bool hasRecord = false;
};

} // namespace sitework
