// The record that all layers of one ground stack share: where the stack lies, its planned surface, its work areas and
// its links to the neighbouring world stacks.
#include "ground/tiles/ground_tile_data.h"

#include "ground/tiles/ground_tile.h"
#include "ground/work/ground_work_area.h"

namespace sitework {

GroundTileData::GroundTileData() = default;

GroundTileData::~GroundTileData() {
    // A mission may still hold its area: it learns that the stack is gone rather than writing into freed cells.
    for (const auto& area : workAreas) {
        area->Detach();
    }
}

} // namespace sitework
