/// A mission step that stamps prepared ground into the mission site: heights or cell flags, one patch per site tile,
/// all in one frame.
#pragma once

#include "missions/steps/ground_patch.h"
#include "missions/steps/mission_action.h"

#include <cstdint>
#include <vector>

namespace sitework {

class GroundPatchStep final : public MissionAction {
public:
    enum PatchMode : std::int32_t { kFlags = 0, kHeights = 1 };
    /// The flags that mark the cells a height patch wrote as changed.
    static constexpr std::uint16_t kChangedFlags = 1;

    /// `kHeights` writes heights; any other value writes `cellFlags`.
    std::int32_t patchMode = kHeights;
    /// One per site tile, in the site's tile order.
    std::vector<GroundPatch> patches;
    std::uint16_t cellFlags = 0;
    /// No cell is dug below its tile's floor.
    bool keepFloor = true;

    static void DescribeFields(FieldTable<GroundPatchStep>& fields);

    Routine Execute() override;
    /// Writes every patch whose tile exists; patches beyond the last tile are left alone.
    void ApplyPatches(const std::vector<GroundTile*>& tiles);
};

} // namespace sitework
