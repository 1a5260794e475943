// Turning work-area data onto a stack's grid, and the stack's list of work areas.
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/work/ground_work_area.h"

#include <algorithm>

namespace sitework {

namespace {

/// Where a cell of data in the area's frame lands on a W x H grid, or false for a rotation that is not a quarter turn.
bool RotateCell(std::int32_t rotation, std::int32_t width, std::int32_t height, std::int32_t col, std::int32_t row,
                std::int32_t& outCol, std::int32_t& outRow) {
    switch (((rotation % 360) + 360) % 360) {
    case 0:
        outCol = col;
        outRow = row;
        return true;
    case 90:
        outCol = row;
        outRow = width - 1 - col;
        return true;
    case 180:
        outCol = width - 1 - col;
        outRow = height - 1 - row;
        return true;
    case 270:
        outCol = height - 1 - row;
        outRow = col;
        return true;
    default: return false;
    }
}

} // namespace

std::vector<std::int32_t> GroundTile::RotateCellIndices(std::span<const std::int32_t> cells) const {
    std::vector<std::int32_t> turned;
    const std::int32_t count = cellsX * cellsZ;
    turned.reserve(cells.size());
    for (const std::int32_t index : cells) {
        // A cell off the grid is dropped rather than written somewhere else.
        if (index < 0 || index >= count) {
            continue;
        }
        std::int32_t col = 0;
        std::int32_t row = 0;
        if (!RotateCell(data->rotation, cellsX, cellsZ, index % cellsX, index / cellsX, col, row)) {
            Log::Error("a work area cannot be turned by {} degrees", data->rotation);
            return {};
        }
        turned.push_back(row * cellsX + col);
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
    std::vector<float> turned(count);
    for (std::int32_t row = 0; row < cellsZ; ++row) {
        for (std::int32_t col = 0; col < cellsX; ++col) {
            std::int32_t outCol = 0;
            std::int32_t outRow = 0;
            if (!RotateCell(data->rotation, cellsX, cellsZ, col, row, outCol, outRow)) {
                Log::Error("a work area cannot be turned by {} degrees", data->rotation);
                return {};
            }
            turned[static_cast<std::size_t>(outRow * cellsX + outCol)] =
                grid[static_cast<std::size_t>(row * cellsX + col)];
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
