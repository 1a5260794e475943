/// What a ground work objective asks of one tile of the mission's site: the cells to work and their target heights.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class GroundTile;
class GroundWorkArea;
template <class T>
class FieldTable;

struct TileWorkEntry {
    /// The site tile of the same index; set at activation.
    GroundTile* tile = nullptr;
    /// The objective's own work area on that tile, beside any other mission's; set at activation.
    std::shared_ptr<GroundWorkArea> area;
    /// Share of the objective's cells on this tile; set at activation.
    float weight = 0;
    /// Metres above the tile's base height, for every cell when no per-cell targets fit.
    float flatTarget = 0;
    /// Metres above the base height, one per cell of the tile (row-major); used only when it fits the tile.
    std::vector<float> targetHeights;
    /// Row-major cell indices in the tile.
    std::vector<std::int32_t> targetCells;

    /// In content, `cellRect: [col0, row0, col1, row1]` adds the rectangle's cells (both corners included) of a
    /// tile of 128 x 128 cells, row by row; `plannedRect: {cells: [col0, row0, col1, row1], height: h, around: a}`
    /// adds them too and plans them at `h` and every other cell of the tile at `a`, so that the tools may still cut
    /// the ground around the worked cells.
    static void DescribeFields(FieldTable<TileWorkEntry>& fields);
    /// The rectangle's cells, row by row, in a tile `cellsPerRow` wide.
    static std::vector<std::int32_t> CellRect(std::int32_t col0, std::int32_t row0, std::int32_t col1,
                                              std::int32_t row1, std::int32_t cellsPerRow);
};

} // namespace sitework
