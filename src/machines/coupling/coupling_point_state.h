/// The saved state of a coupling point: the machine and the point it was coupled to, or zeros when it was free.
#pragma once

#include "machines/save/game_state_record.h"

namespace sitework {

struct CouplingPointState final : GameStateRecord {
    static constexpr std::string_view kClassName = "CouplingPointState"; // enters the save file

    /// Machine id; 0: the point was free.
    std::int32_t partnerMachineId = 0;
    std::uint32_t partnerPointId = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
