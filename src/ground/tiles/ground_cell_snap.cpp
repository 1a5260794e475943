// Moves a point onto the corner of the ground cell under it, so that what is placed on the ground lines up with the
// cell grid.
#include "ground/tiles/ground_cell_snap.h"

#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"

namespace sitework {

Vector3 GroundCellSnap::SnapToCellCorner(Vector3& point, GroundTile& tile) {
    const GroundCellCoord cell = tile.GetCellCoordAt(point.x, point.z);
    point.x -= cell.fracX * tile.cellSizeX;
    point.z -= cell.fracZ * tile.cellSizeZ;
    return point;
}

bool GroundCellSnap::SnapToCellCornerIfOnGround(Vector3& point, const GroundTileTable& table) {
    GroundTile* const tile = table.FindTile(point);
    if (tile == nullptr) {
        return false;
    }
    SnapToCellCorner(point, *tile);
    return true;
}

} // namespace sitework
