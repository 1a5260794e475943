/// The saved state of a quick coupler: which of its machine's tools it holds, and where each tool stands.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/save/game_state_record.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sitework {

struct ToolCouplerState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "ToolCouplerState";
    static constexpr std::int32_t kNoTool = -1;

    /// The index of the coupled tool in the coupler's tool list, or `kNoTool`.
    std::int32_t coupledTool = kNoTool;
    /// Each tool's world pose, in the order of the coupler's tool list.
    std::vector<Vector3> toolPositions;
    std::vector<Quaternion> toolRotations;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
