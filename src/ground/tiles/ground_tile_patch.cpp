// Prepared changes written into a whole tile at once: a mission's stamped heights or cell flags, and putting a tile
// back to its floor.
#include "ground/tiles/ground_tile_patch.h"

#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_data.h"

namespace sitework {

namespace {

/// Quarter turns of the tile, 0 to 3.
std::int32_t QuarterTurns(const GroundTile& tile) {
    // The remainder of a negative number is negative in C++, hence the added 4: -90 gives -1 and
    // then 3, the same as 270, while 450 gives 5 and then 1.
    return ((tile.Data().rotation / 90) % 4 + 4) % 4;
}

} // namespace

// Splits the index into column and row, turns them and joins them again. On a 4 x 4 tile turned
// once, index 1 is column 1, row 0; it becomes column 0, row 2 and so index 8.
std::int32_t GroundTilePatch::RotatedIndex(const GroundTile& tile, std::int32_t unrotated) {
    const std::int32_t countX = tile.cellsX;
    const std::int32_t countZ = tile.cellsZ;
    // Testing countX here also protects the division and remainder below from a zero width.
    if (unrotated < 0 || countX <= 0 || unrotated >= countX * countZ) {
        return -1;
    }
    const std::int32_t col = unrotated % countX;
    const std::int32_t row = unrotated / countX;
    std::int32_t toCol = col;
    std::int32_t toRow = row;
    switch (QuarterTurns(tile)) {
    case 1:
        toCol = row;
        toRow = countX - 1 - col;
        break;
    case 2:
        toCol = countX - 1 - col;
        toRow = countZ - 1 - row;
        break;
    case 3:
        toCol = countZ - 1 - row;
        toRow = col;
        break;
    default: break;
    }
    // A quarter turn of a tile that is not square can carry a cell off it.
    if (toCol < 0 || toRow < 0 || toCol >= countX || toRow >= countZ) {
        return -1;
    }
    return toCol + toRow * countX;
}

std::int32_t GroundTilePatch::ApplyHeightPatch(GroundTile& tile, std::span<const std::int32_t> cells,
                                               std::span<const std::int32_t> heights, std::uint16_t flags,
                                               bool keepFloor) {
    const auto cellCount = static_cast<std::size_t>(tile.cellsX) * static_cast<std::size_t>(tile.cellsZ);
    if (heights.size() != cellCount) {
        return 0;
    }
    // The heights are measured from the root's base, also when the tile passed in is a layer above
    // it.
    const float base = tile.GetRootTile().GetBaseHeight();
    std::int32_t written = 0;
    for (const std::int32_t unrotated : cells) {
        const std::int32_t index = RotatedIndex(tile, unrotated);
        if (index < 0) {
            continue;
        }
        const std::int32_t col = index % tile.cellsX;
        const std::int32_t row = index / tile.cellsX;
        // The height is looked up by the unrotated index, though the cell written is the rotated
        // one, because the list and the heights share the unrotated order. RotatedIndex has
        // already rejected indices outside the tile, so the lookup stays in range. A value of 150
        // means 1.5 above the base.
        const float target = base + static_cast<float>(heights[static_cast<std::size_t>(unrotated)]) * kHeightStep;
        tile.SetHeight(col, row, tile.GetGroundType(), !keepFloor, target);
        // Zero means that the patch brings no flags, so the flag write is skipped;
        // SetFlagsOfCells, in contrast, writes a zero like other values.
        if (flags != 0) {
            tile.SetCellFlagsQuiet(col, row, flags);
        }
        ++written;
    }
    return written;
}

std::int32_t GroundTilePatch::SetFlagsOfCells(GroundTile& tile, std::span<const std::int32_t> cells,
                                              std::uint16_t flags) {
    std::int32_t written = 0;
    for (const std::int32_t unrotated : cells) {
        const std::int32_t index = RotatedIndex(tile, unrotated);
        if (index < 0) {
            continue;
        }
        tile.ReplaceCellFlags(index % tile.cellsX, index / tile.cellsX, flags);
        ++written;
    }
    return written;
}

void GroundTilePatch::ResetToFloor(GroundTile& tile, bool keepCellState) {
    tile.ResetToBase(keepCellState);
}

// Neither ApplyHeightPatch nor SetFlagsOfCells calls this, so a caller can write several patches
// and refresh the tile once afterwards.
void GroundTilePatch::Refresh(GroundTile& tile) {
    tile.UpdateAllPixels();
    tile.MarkMeshDirty();
    tile.MarkTextureDirty();
}

} // namespace sitework
