// A plot of diggable ground laid into the scene: world tiles at the given indices, each read from its saved file or its
// built-in default, else flat at the base height, created when the game starts and removed when it is left. Its ground
// is written only with the save of the game, as one set with it.
#include "ground/render/ground_plot.h"

#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile_manager.h"

namespace sitework {

void GroundPlotTile::DescribeFields(FieldTable<GroundPlotTile>& fields) {
    fields.Add("x", &GroundPlotTile::x);
    fields.Add("z", &GroundPlotTile::z);
}

void GroundPlot::Lay() {
    if (laid) {
        return;
    }
    laid = true;
    GroundTileTable& table = GroundTileManager::Table();
    for (const GroundPlotTile& tile : tiles) {
        table.CreateTile(tile.x, tile.z, 0, noDefault, groundType, false, baseHeight);
    }
}

Routine GroundPlot::OnPrepare() {
    Lay();
    co_return;
}

Routine GroundPlot::Deactivate() {
    GroundTileTable& table = GroundTileManager::Table();
    // Written here, the ground would outrun the slot's save whenever the save on leaving failed or was not made.
    for (const GroundPlotTile& tile : tiles) {
        table.RemoveTile(tile.x, tile.z, false);
    }
    laid = false;
    co_await WaitOneFrame();
}

void GroundPlot::DescribeFields(FieldTable<GroundPlot>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("tiles", &GroundPlot::tiles);
    fields.Add("groundType", &GroundPlot::groundType);
    fields.Add("baseHeight", &GroundPlot::baseHeight);
    fields.Add("noDefault", &GroundPlot::noDefault);
}

SITEWORK_COMPONENT(GroundPlot);

} // namespace sitework
