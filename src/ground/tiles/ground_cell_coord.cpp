// A point on a ground layer as a cell: its column, its row and where inside the cell the point lies.
#include "ground/tiles/ground_cell_coord.h"

#include "engine_api/math/mathf.h"
#include "ground/tiles/ground_tile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework {

// Turns a point into a cell by scaling its share of the layer's extent by the cell count and
// flooring. With 10 cells over 0 to 5 m, x = 1.3 scales to 2.6: column 2, fraction 0.6. FromWorld
// keeps the layer and the fractions, which ToCell leaves out; TopTile and RootTile then reach the
// stack through that kept layer.
GroundCellCoord GroundCellCoord::FromWorld(GroundTile& layer, const Vector3& point) {
    const Vector3 min = layer.GetMinCorner();
    const Vector3 max = layer.GetMaxCorner();
    // Clamped to 0..1, so the scaled position is never negative and flooring equals truncating.
    const float gx = Mathf::InverseLerp(min.x, max.x, point.x) * static_cast<float>(layer.cellsX);
    const float gz = Mathf::InverseLerp(min.z, max.z, point.z) * static_cast<float>(layer.cellsZ);
    // A point on the upper edge scales to the full cell count, one past the last index: 10 of 10
    // cells is held at column 9.
    GroundCellCoord coord(&layer, std::clamp(static_cast<std::int32_t>(std::floor(gx)), 0, layer.lastCol),
                          std::clamp(static_cast<std::int32_t>(std::floor(gz)), 0, layer.lastRow));
    // Measured from the clamped column, so that upper edge gives 10 - 9 = 1 and column plus
    // fraction still adds up to the scaled position.
    coord.fracX = gx - static_cast<float>(coord.col);
    coord.fracZ = gz - static_cast<float>(coord.row);
    return coord;
}

IntPoint GroundCellCoord::ToCell(const GroundTile& layer, const Vector3& point) {
    const Vector3 min = layer.GetMinCorner();
    const Vector3 max = layer.GetMaxCorner();
    const float gx = Mathf::InverseLerp(min.x, max.x, point.x) * static_cast<float>(layer.cellsX);
    const float gz = Mathf::InverseLerp(min.z, max.z, point.z) * static_cast<float>(layer.cellsZ);
    return {std::clamp(static_cast<std::int32_t>(std::floor(gx)), 0, layer.cellsX - 1),
            std::clamp(static_cast<std::int32_t>(std::floor(gz)), 0, layer.cellsZ - 1)};
}

GroundTile& GroundCellCoord::TopTile() const {
    if (tile == nullptr) {
        throw std::logic_error("The cell coordinate has no ground layer");
    }
    // Asked of the stack at each call, not stored, so a layer added since the coordinate was made
    // is found.
    return tile->GetTopTile();
}

GroundTile& GroundCellCoord::RootTile() const {
    if (tile == nullptr) {
        throw std::logic_error("The cell coordinate has no ground layer");
    }
    return tile->GetRootTile();
}

std::string GroundCellCoord::ToString() const {
    return fmt::format("cell ({}, {})", col, row);
}

} // namespace sitework
