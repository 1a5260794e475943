/// The saved state of a hinged flap: its flag (a swing flap's lock) and its pose against the machine's body.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/save/game_state_record.h"

#include <string_view>

namespace sitework {

struct PartPoseState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "PartPoseState";

    bool flag = false;
    /// Inverse body rotation times the part's rotation.
    Quaternion localRotation;
    /// In the body's space.
    Vector3 localPosition;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
