/// The saved state of a crane hook: whether a load hangs on it and, if so, which piece, where it hung and its whole
/// cargo record, so that the load is hooked again where it was when the game comes back.
#pragma once

#include "cargo/save/cargo_record.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/save/game_state_record.h"

#include <string>

namespace sitework {

class CraneHookRecord final : public GameStateRecord {
public:
    static constexpr std::string_view kClassName = "CraneHookRecord";

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;

    bool hasLoad = false;
    std::string cargoName;
    std::string cargoId;
    /// World pose of the load.
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    /// The fill of the load's tank, 0 to 1.
    float materialAmount = 0.0f;
    bool missionBound = false;
    std::string missionTag;
    std::string stepId;
    /// The load's whole record, so that the pieces in its own rack come back with it. Saves older than 2.4 have
    /// none; `hasRecord` says whether it was read.
    CargoRecord record;
    bool hasRecord = false;
};

} // namespace sitework
