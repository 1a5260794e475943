/// A point on a ground layer as a cell: its column, its row and where inside the cell the point lies.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/containers/int_point.h"

#include <string>

namespace sitework {

class GroundTile;

struct GroundCellCoord {
    std::int32_t col = 0;
    std::int32_t row = 0;
    /// Where the point lies inside the cell along x and z, 0 to 1 (1 only on the layer's upper edge).
    float fracX = 0.0f;
    float fracZ = 0.0f;
    /// The layer that the cell belongs to; none in a zeroed record.
    GroundTile* tile = nullptr;

    GroundCellCoord() = default;
    GroundCellCoord(GroundTile* tile, std::int32_t col, std::int32_t row) : col(col), row(row), tile(tile) {}

    /// The cell under a point; y is ignored. A point off the layer lands on its nearest edge cell. The point is in
    /// the layer's frame: the world for a world tile, the container's own frame for a load bed.
    static GroundCellCoord FromWorld(GroundTile& layer, const Vector3& point);
    /// Column and row of the cell under a point, clamped onto the layer.
    static IntPoint ToCell(const GroundTile& layer, const Vector3& point);

    /// The current top and the bottom layer of the cell's stack. Throws `std::logic_error` without a layer.
    GroundTile& TopTile() const;
    GroundTile& RootTile() const;

    /// The same cell, whatever the layer and the fractions.
    bool Equals(const GroundCellCoord& other) const { return col == other.col && row == other.row; }
    std::string ToString() const;
};

} // namespace sitework
