/// Makes the built-in default ground that the game reads when a save has no file for a tile or a load bed: it looks
/// at a height field straight from above, one sample at the centre of each cell, and writes the cells as the tile
/// files hold them (height, slope codes, no flags) in a gzip stream packed as small as it goes.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/containers/int_point.h"
#include "foundation/io/bytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sitework {

class GroundTileBaker {
public:
    /// The surface height (m) at a world point (x, z).
    using HeightField = std::function<float(float x, float z)>;

    /// The unpacked default data of world tile (tileX, tileZ): the state byte, then one record per cell.
    static Bytes EncodeTile(std::int32_t tileX, std::int32_t tileZ, std::uint8_t stateByte, const HeightField& heights);
    /// The same, packed: the file `GroundTileTable::GetTileResourceName` names.
    static Bytes BakeTile(std::int32_t tileX, std::int32_t tileZ, std::uint8_t stateByte, const HeightField& heights);

    /// The unpacked floor of a load bed of `cells` spanning the rectangle from `min` to `max` (the bed's own frame).
    static Bytes EncodeRegion(IntPoint cells, Vector2 min, Vector2 max, const HeightField& heights);
    static Bytes BakeRegion(IntPoint cells, Vector2 min, Vector2 max, const HeightField& heights);
    /// Where a load bed finds its default floor among the streaming assets.
    static std::string RegionResourceName(std::string_view machineTypeName, std::string_view regionName);
};

} // namespace sitework
