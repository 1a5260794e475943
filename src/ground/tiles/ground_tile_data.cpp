#include "ground/tiles/ground_tile_data.h"

#include "ground/tiles/ground_tile.h"

namespace sitework {

GroundTileData::GroundTileData() = default;
GroundTileData::~GroundTileData() = default;

} // namespace sitework
