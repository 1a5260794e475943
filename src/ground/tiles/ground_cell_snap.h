/// Moves a point onto the corner of the ground cell under it, so that what is placed on the ground lines up with the
/// cell grid.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

class GroundTile;
class GroundTileTable;

struct GroundCellSnap {
    /// Back along x and z to the lower corner of its cell of `tile`; y stays. Returns the moved point.
    static Vector3 SnapToCellCorner(Vector3& point, GroundTile& tile);
    /// The same on the world tile under the point; false, and the point unchanged, where there is no tile.
    static bool SnapToCellCornerIfOnGround(Vector3& point, const GroundTileTable& table);
};

} // namespace sitework
