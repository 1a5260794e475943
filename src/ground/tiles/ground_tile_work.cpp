// Turning work-area data onto a stack's grid, and the stack's list of work areas.
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_patch.h"
#include "ground/work/ground_work_area.h"

#include <algorithm>

namespace sitework {

namespace {

/// Degrees of a quarter turn, the only turns that carry the grid onto itself.
constexpr std::int32_t kQuarterTurn = 90;

} // namespace

std::vector<std::int32_t> GroundTile::RotateCellIndices(std::span<const std::int32_t> cells) const {
    if (data->rotation % kQuarterTurn != 0) {
        Log::Error("a work area cannot be turned by {} degrees", data->rotation);
        return {};
    }
    std::vector<std::int32_t> turned;
    turned.reserve(cells.size());
    for (const std::int32_t index : cells) {
        // A cell off the grid is dropped rather than written somewhere else.
        if (const std::int32_t at = GroundTilePatch::RotatedIndex(*this, index); at >= 0) {
            turned.push_back(at);
        }
    }
    return turned;
}

std::vector<float> GroundTile::RotateGrid(std::span<const float> grid) const {
    const std::size_t count = static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ);
    if (grid.size() != count) {
        return {};
    }
    if (data->rotation % 360 == 0) {
        return {grid.begin(), grid.end()};
    }
    if (data->rotation % kQuarterTurn != 0) {
        Log::Error("a work area cannot be turned by {} degrees", data->rotation);
        return {};
    }
    std::vector<float> turned(count);
    for (std::size_t index = 0; index < count; ++index) {
        if (const std::int32_t at = GroundTilePatch::RotatedIndex(*this, static_cast<std::int32_t>(index)); at >= 0) {
            turned[static_cast<std::size_t>(at)] = grid[index];
        }
    }
    return turned;
}

std::shared_ptr<GroundWorkArea> GroundTile::AddWorkArea() {
    GroundTile& root = GetRootTile();
    auto area = std::make_shared<GroundWorkArea>(root);
    data->workAreas.push_back(area);
    return area;
}

void GroundTile::RemoveWorkArea(const GroundWorkArea& area) {
    auto& areas = data->workAreas;
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const auto& held) { return held.get() == &area; });
    if (found == areas.end()) {
        return;
    }
    const std::shared_ptr<GroundWorkArea> kept = *found;
    areas.erase(found);
    kept->ClearWorkArea();
}

void GroundTile::StepWorkMeasures() {
    for (const auto& area : std::vector(data->workAreas)) {
        area->StepMeasure();
    }
}

} // namespace sitework
