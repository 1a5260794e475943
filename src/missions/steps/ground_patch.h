/// One tile's share of a stamped ground change: the cells it touches and, for heights, the value of every cell.
#pragma once

#include <cstdint>
#include <vector>

namespace sitework {

class GroundTile;
template <class T>
class FieldTable;

struct GroundPatch {
    /// The top layer the patch was last written to; set when it runs.
    GroundTile* tile = nullptr;
    /// Hundredths of a metre above the tile's base, for every listed cell, when `heights` is not one per cell.
    std::int32_t fillHeight = 0;
    /// One value per cell of the tile, in the tile's cell order (hundredths above its base).
    std::vector<std::int32_t> heights;
    /// The cells written, in the tile's unrotated order.
    std::vector<std::int32_t> cells;

    static void DescribeFields(FieldTable<GroundPatch>& fields);
};

} // namespace sitework
