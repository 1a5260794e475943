// Turning work-area data onto a stack's grid, and the stack's list of work areas.
#include "ground/tiles/ground_tile_work.h"

#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_patch.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/work/ground_work_area.h"

#include <algorithm>

namespace sitework {

namespace {

/// Degrees of a quarter turn, the only turns that carry the grid onto itself.
constexpr std::int32_t kQuarterTurn = 90;

} // namespace

// Turns cell lists and value grids onto a stack's grid through `GroundTilePatch::RotatedIndex`,
// and keeps the stack's list of work areas. Both turning methods give an empty result for a
// rotation they cannot carry out, so callers must be ready for one. Adding or removing an area
// changes the list first and then tells the table, if there is one.
std::vector<std::int32_t> GroundTileWorkAreas::RotateCellIndices(const GroundTile& tile,
                                                                 std::span<const std::int32_t> cells) {
    if (tile.data->rotation % kQuarterTurn != 0) {
        Log::Error("a work area cannot be turned by {} degrees", tile.data->rotation);
        return {};
    }
    std::vector<std::int32_t> turned;
    turned.reserve(cells.size());
    for (const std::int32_t index : cells) {
        // A cell off the grid is dropped rather than written somewhere else.
        if (const std::int32_t at = GroundTilePatch::RotatedIndex(tile, index); at >= 0) {
            turned.push_back(at);
        }
    }
    return turned;
}

std::vector<float> GroundTileWorkAreas::RotateGrid(const GroundTile& tile, std::span<const float> grid) {
    const std::size_t count = static_cast<std::size_t>(tile.cellsX) * static_cast<std::size_t>(tile.cellsZ);
    // The grid must hold one value per cell: a 4 by 3 tile takes exactly 12, and any other size
    // gives an empty result without a log entry.
    if (grid.size() != count) {
        return {};
    }
    if (tile.data->rotation % 360 == 0) {
        return {grid.begin(), grid.end()};
    }
    if (tile.data->rotation % kQuarterTurn != 0) {
        Log::Error("a work area cannot be turned by {} degrees", tile.data->rotation);
        return {};
    }
    std::vector<float> turned(count);
    for (std::size_t index = 0; index < count; ++index) {
        if (const std::int32_t at = GroundTilePatch::RotatedIndex(tile, static_cast<std::int32_t>(index)); at >= 0) {
            // Values are written to their turned place, and a cell that none lands on keeps 0.
            turned[static_cast<std::size_t>(at)] = grid[index];
        }
    }
    return turned;
}

std::shared_ptr<GroundWorkArea> GroundTileWorkAreas::AddWorkArea(GroundTile& tile) {
    GroundTile& root = tile.GetRootTile();
    // The area is built on the root tile, whichever layer the call came through.
    auto area = std::make_shared<GroundWorkArea>(root);
    tile.data->workAreas.push_back(area);
    if (tile.data->table != nullptr) {
        tile.data->table->WorkAreasChanged();
    }
    return area;
}

void GroundTileWorkAreas::RemoveWorkArea(GroundTile& tile, const GroundWorkArea& area) {
    auto& areas = tile.data->workAreas;
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const auto& held) { return held.get() == &area; });
    if (found == areas.end()) {
        return;
    }
    // The list may hold the last reference, and `area` refers to that same object. This copy keeps
    // it alive through `erase` until `ClearWorkArea` has run.
    const std::shared_ptr<GroundWorkArea> kept = *found;
    areas.erase(found);
    if (tile.data->table != nullptr) {
        tile.data->table->WorkAreasChanged();
    }
    kept->ClearWorkArea();
}

void GroundTileWorkAreas::StepWorkMeasures(GroundTile& tile) {
    // Loops over a copy, so a step that adds or removes areas cannot upset the loop. An area
    // removed midway stays alive and still gets its step; one added waits for the next call.
    for (const auto& area : std::vector(tile.data->workAreas)) {
        area->StepMeasure();
    }
}

} // namespace sitework
