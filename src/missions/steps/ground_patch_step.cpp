// A mission step that stamps prepared ground into the mission site: heights or cell flags, one patch per site tile, all
// in one frame.
#include "missions/steps/ground_patch_step.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_patch.h"

namespace sitework {

// `Execute` fetches the site's tiles and `ApplyPatches` pairs them with `patches` purely by
// position, so the content must list its patches in the order `GetSiteTiles` returns. Each patch
// then goes to the top layer of its tile, as heights or as cell flags depending on `patchMode`.
// `tile` is not read from content, since it is found anew at every run.
void GroundPatch::DescribeFields(FieldTable<GroundPatch>& fields) {
    fields.Add("fillHeight", &GroundPatch::fillHeight);
    fields.Add("heights", &GroundPatch::heights);
    fields.Add("cells", &GroundPatch::cells);
}

void GroundPatchStep::DescribeFields(FieldTable<GroundPatchStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("patchMode", &GroundPatchStep::patchMode);
    fields.Add("patches", &GroundPatchStep::patches);
    fields.Add("cellFlags", &GroundPatchStep::cellFlags);
    fields.Add("keepFloor", &GroundPatchStep::keepFloor);
}

Routine GroundPatchStep::Execute() {
    std::vector<GroundTile*> tiles = GetSiteTiles();
    if (tiles.size() != patches.size()) {
        // The site may still be building its tiles: give it a frame.
        Log::Info("{}: {} ground patches for {} site tiles", GetDebugText(), patches.size(), tiles.size());
        co_await NextFrame();
        // Asked once more, not in a loop: if the counts still differ, the step goes on with what
        // there is.
        tiles = GetSiteTiles();
    }
    ApplyPatches(tiles);
}

void GroundPatchStep::ApplyPatches(const std::vector<GroundTile*>& tiles) {
    // With 4 patches and 3 tiles, the first three are applied and the fourth is left out.
    const std::size_t count = std::min(tiles.size(), patches.size());
    for (std::size_t i = 0; i < count; ++i) {
        GroundPatch& patch = patches[i];
        patch.tile = tiles[i] ? &tiles[i]->GetTopTile() : nullptr;
        if (!patch.tile) {
            continue;
        }
        GroundTile& tile = *patch.tile;
        if (patchMode == kHeights) {
            // In height mode an empty list skips the patch, even if `fillHeight` is set.
            if (patch.heights.empty()) {
                continue;
            }
            const auto cellCount = static_cast<std::size_t>(tile.cellsX) * static_cast<std::size_t>(tile.cellsZ);
            if (patch.heights.size() == cellCount) {
                GroundTilePatch::ApplyHeightPatch(tile, patch.cells, patch.heights, kChangedFlags, keepFloor);
            } else {
                // A non-empty list of another size selects the flat fill. On a tile of 4 by 3
                // cells, a single height leads to 12 copies of `fillHeight`, the same one-per-cell
                // form as above.
                const std::vector<std::int32_t> filled(cellCount, patch.fillHeight);
                GroundTilePatch::ApplyHeightPatch(tile, patch.cells, filled, kChangedFlags, keepFloor);
            }
        } else {
            GroundTilePatch::SetFlagsOfCells(tile, patch.cells, cellFlags);
        }
    }
}

SITEWORK_COMPONENT(GroundPatchStep);

} // namespace sitework
