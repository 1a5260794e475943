// A mission step that puts every tile of the mission site back to its floor, in one frame.
#include "missions/steps/ground_reset_step.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_patch.h"

namespace sitework {

void GroundResetStep::DescribeFields(FieldTable<GroundResetStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("keepCellState", &GroundResetStep::keepCellState);
}

Routine GroundResetStep::Execute() {
    for (GroundTile* tile : GetSiteTiles()) {
        if (tile) {
            GroundTilePatch::ResetToFloor(*tile, keepCellState);
            GroundTilePatch::Refresh(*tile);
        }
    }
    co_return;
}

SITEWORK_COMPONENT(GroundResetStep);

} // namespace sitework
