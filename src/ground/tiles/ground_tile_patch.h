/// Prepared changes written into a whole tile at once: a mission's stamped heights or cell flags, and putting a tile
/// back to its floor. Cell lists name cells in the tile's unrotated order; the tile's own turn of 0, 90, 180 or 270
/// degrees decides which cell that is in the world.
#pragma once

#include <cstdint>
#include <span>

namespace sitework {

class GroundTile;

class GroundTilePatch {
public:
    /// Metres per step of a patch's height values: they are the tile files' hundredths.
    static constexpr float kHeightStep = 0.01f;

    /// The cell that the unrotated index names on the tile; -1 when the index lies off it.
    static std::int32_t RotatedIndex(const GroundTile& tile, std::int32_t unrotated);
    /// Each listed cell gets the height of its entry of `heights` (one per cell of the tile, in hundredths above the
    /// tile's base) and the `flags`; nothing when `heights` does not hold one value per cell. With `keepFloor` no
    /// cell is dug below the tile's floor. Returns the number of cells written.
    static std::int32_t ApplyHeightPatch(GroundTile& tile, std::span<const std::int32_t> cells,
                                         std::span<const std::int32_t> heights, std::uint16_t flags, bool keepFloor);
    /// Each listed cell's flags become `flags`. Returns the number of cells written.
    static std::int32_t SetFlagsOfCells(GroundTile& tile, std::span<const std::int32_t> cells, std::uint16_t flags);
    /// Every cell back to its floor height, its picture redrawn; without `keepCellState` its flags go too.
    static void ResetToFloor(GroundTile& tile, bool keepCellState);
    /// Mesh, collider and texture are rebuilt by the next deferred update.
    static void Refresh(GroundTile& tile);
};

} // namespace sitework
