// The deferred once-a-frame work of a layer, and loose material sliding down slopes that are too steep.
#include "ground/tiles/ground_tile_update.h"

#include "engine_api/math/mathf.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/tiles/load_bed.h"
#include "ground/work/ground_work_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sitework {

namespace {

/// Longest frame that sliding takes into account (s).
constexpr float kMaxSlideFrame = 0.05f;
/// A tilted bed spills what stands above its planned surface only while it is nearly level.
constexpr float kSpillBiasLimit = 0.02f;
/// Attempts to find room for spilled material before the rest is left where it lies.
constexpr std::int32_t kMaxSpillAttempts = 500;
/// Firm cells hold slopes this many times steeper.
constexpr float kFirmSlopeFactor = 5.0f;

} // namespace

// Collects what changed in a layer and settles it once a frame. Callers widen `changedCells` and
// `changedMap`, then `MarkMeshDirty` or `MarkTextureDirty` raises a dirty flag and queues the
// layer with its table; widening a rectangle alone queues nothing. `ProcessUpdate` slides
// material, hands the rectangles to the view, clears them with their flags and marks the layer
// again if anything moved, so a steep slope goes on settling frame after frame. Sliding judges
// slopes on the surface of the top layer, but moves material of the layer being updated.
void GroundTileUpdate::UpdateCellPixel(GroundTile& tile, std::int32_t col, std::int32_t row) {
    for (GroundTile* layer = &tile; layer != nullptr; layer = layer->child.get()) {
        layer->changedCells.Add(col, row);
    }
}

void GroundTileUpdate::UpdateMapPixel(GroundTile& tile, std::int32_t col, std::int32_t row) {
    if (!tile.isAttached) {
        tile.changedMap.Add(col, row);
    }
}

void GroundTileUpdate::UpdateAllPixels(GroundTile& tile) {
    for (GroundTile* layer = &tile; layer != nullptr; layer = layer->child.get()) {
        layer->changedCells = {0, 0, tile.lastCol, tile.lastRow};
        layer->cellChange = CellChange::kWhole;
    }
    if (!tile.isAttached) {
        tile.changedMap = {0, 0, tile.lastCol, tile.lastRow};
    }
}

// The child goes first, ahead of the early return, so the layers above are marked even when this
// one is already dirty or destroyed.
void GroundTileUpdate::MarkMeshDirty(GroundTile& tile) {
    if (tile.child) {
        tile.child->MarkMeshDirty();
    }
    if (tile.destroyed || (tile.dirtyFlags & kDirtyHeights) != 0) {
        return;
    }
    tile.dirtyFlags |= kDirtyHeights;
    // A layer with `kDirtyMap` raised is taken to be queued already, and one run handles both
    // flags. `MarkTextureDirty` makes the same test the other way round.
    if ((tile.dirtyFlags & kDirtyMap) == 0 && tile.data->table != nullptr) {
        tile.data->table->QueueUpdate(tile);
    }
}

void GroundTileUpdate::MarkTextureDirty(GroundTile& tile) {
    if (tile.child) {
        tile.child->MarkTextureDirty();
    }
    if (tile.destroyed || (tile.dirtyFlags & kDirtyMap) != 0) {
        return;
    }
    tile.dirtyFlags |= kDirtyMap;
    if ((tile.dirtyFlags & kDirtyHeights) == 0 && tile.data->table != nullptr) {
        tile.data->table->QueueUpdate(tile);
    }
}

void GroundTileUpdate::QueueNeighbourColliders(const GroundTile& tile, const CellRect& changed) {
    const GroundTileData& data = *tile.data;
    const bool west = changed.firstCol == 0;
    const bool east = changed.lastCol >= tile.lastCol;
    const bool south = changed.firstRow == 0;
    const bool north = changed.lastRow >= tile.lastRow;
    // A diagonal neighbour counts only when the rectangle reaches both borders. With `lastCol` and
    // `lastRow` at 10, a change over columns 0 to 3 and rows 0 to 5 concerns west, south and
    // south-west.
    const std::pair<bool, GroundTile*> sides[] = {
        {west, data.west},
        {east, data.east},
        {south, data.south},
        {north, data.north},
        {west && south, data.southWest},
        {west && north, data.northWest},
        {east && south, data.southEast},
        {east && north, data.northEast},
    };
    for (const auto& [touched, neighbour] : sides) {
        if (touched && neighbour != nullptr && neighbour->View() != nullptr) {
            neighbour->View()->QueueColliderRefit(*neighbour);
        }
    }
}

void GroundTileUpdate::ProcessUpdate(GroundTile& tile, float frameSeconds) {
    if (tile.destroyed) {
        return;
    }
    if (!tile.isAttached) {
        tile.SyncEdges();
    }
    // Outside play the flag stays raised, so the measurement starts with the first update that
    // runs while playing.
    if ((tile.dirtyFlags & kDirtyWork) != 0 && Application::IsPlaying()) {
        for (const auto& area : tile.data->workAreas) {
            area->StartWorkMeasure(false);
        }
        tile.dirtyFlags &= ~kDirtyWork;
    }
    bool moved = false;
    if ((tile.dirtyFlags & kDirtyHeights) != 0) {
        if (tile.isDelta && tile.totalHeight <= GroundTile::kEmptyLayerTotal) {
            tile.Destroy(false);
        }
        // Sliding comes before the upload because `SlideDown` widens `changedCells`: what moves
        // now is shown in the same frame.
        moved = Slide(tile, frameSeconds);
        // A layer that was only marked (a bed holding its load marks itself every frame) has nothing to upload or
        // refit.
        if (!tile.changedCells.IsEmpty()) {
            if (tile.view) {
                tile.view->ApplyCells(tile, tile.changedCells, tile.cellChange);
            }
            // The refit is queued for the root tile whichever layer of the stack changed.
            if (IGroundLayerView* const rootView = tile.data->rootTile->view.get(); rootView != nullptr) {
                rootView->QueueColliderRefit(*tile.data->rootTile);
            }
            if (!tile.isAttached) {
                QueueNeighbourColliders(tile, tile.changedCells);
            }
        }
        tile.changedCells.Clear();
        tile.cellChange = CellChange::kInPlaces;
        tile.dirtyFlags &= ~kDirtyHeights;
    }
    if ((tile.dirtyFlags & kDirtyMap) != 0) {
        if (!tile.isAttached && tile.view && !tile.changedMap.IsEmpty()) {
            tile.view->ApplyMap(tile, tile.changedMap);
        }
        tile.changedMap.Clear();
        tile.dirtyFlags &= ~kDirtyMap;
    }
    // Marking has to wait until both flags are cleared. With `kDirtyHeights` still raised
    // `MarkMeshDirty` would return early, and with `kDirtyMap` raised it would not queue the
    // layer, so sliding would stop.
    if (moved) {
        tile.MarkMeshDirty();
    }
}

bool GroundTileUpdate::Slide(GroundTile& tile, float frameSeconds) {
    // The share of a height difference moved in one step. With a `slideRate` of 10, the longest
    // frame counted gives 10 * 0.05 = 0.5, which just levels two cells; a larger share would turn
    // the slope round.
    const float rate = tile.slideRate * std::clamp(frameSeconds, 0.0f, kMaxSlideFrame);
    const bool slidingEnabled = tile.data->table == nullptr || tile.data->table->slidingEnabled;
    if (tile.destroyed || !slidingEnabled || !tile.slides) {
        return false;
    }
    bool moved = false;
    if (!tile.isAttached) {
        const std::int32_t count = tile.cellsX * tile.cellsZ;
        // Whole-number division: a layer with fewer cells than the divisor makes no attempts.
        const std::int32_t attempts = count / std::max(1, tile.slideBatchDivisor);
        for (std::int32_t attempt = 0; attempt < attempts; ++attempt) {
            const std::int32_t index = tile.Random().NextBelow(count);
            // `SlideStep` stands left of `||` so that it still runs once `moved` is true.
            moved = SlideStep(tile, index % tile.cellsX, index / tile.cellsX, rate, 0.0f) || moved;
        }
        return moved;
    }
    // Nothing has moved, but returning true makes `ProcessUpdate` mark the layer again, so the bed
    // is looked at every frame and starts sliding as soon as it lets go.
    if (tile.container != nullptr && tile.container->IsMaterialHeld()) {
        return true;
    }
    // The tilt expressed as the height one row gains over the row before it. At 45 degrees, with
    // cells 0.1 deep and a slide factor of 0.5, it is 1 * 0.1 * 0.5 = 0.05. It fits because a
    // bed's step is always one cell.
    const float bias = tile.container == nullptr
                           ? 0.0f
                           : std::tan(tile.container->TiltDegrees() * std::numbers::pi_v<float> / 180.0f) *
                                 tile.cellSizeZ * tile.container->SlideFactor();
    for (std::int32_t row = 0; row < tile.cellsZ; ++row) {
        for (std::int32_t col = 0; col < tile.cellsX; ++col) {
            moved = SlideStep(tile, col, row, rate, bias) || moved;
        }
    }
    return moved;
}

bool GroundTileUpdate::SlideStep(GroundTile& tile, std::int32_t col, std::int32_t row, float rate, float bias) {
    // World layers compare cells a random distance apart, and a larger `rate` allows longer steps:
    // with `maxSlideStep` 2 and `rate` 0.5, `d` is 1 to 3.
    const std::int32_t d =
        tile.isAttached ? 1 : tile.Random().NextBelow(tile.maxSlideStep + static_cast<std::int32_t>(rate * 3.0f)) + 1;
    tile.slideStep = d;
    // The other three cells lie `d` back, so nearer the start they would fall off the grid. Those
    // first columns and rows still take part as the back cells of later ones.
    if (col < d || row < d) {
        return false;
    }
    const std::uint16_t ownFlags = tile.cells[static_cast<std::size_t>(tile.Index(col, row))].flags;
    if ((ownFlags & kCellHeightCap) != 0) {
        return false;
    }
    const GroundTile& top = tile.GetTopTile();
    // The two probes in the cell's own row get the bias and the two in the row behind do not, so a
    // positive tilt drives material towards row 0.
    const auto [high, low] =
        HighAndLow({col, row, top.GetHeight(col, row) + bias}, {col - d, row, top.GetHeight(col - d, row) + bias},
                   {col, row - d, top.GetHeight(col, row - d)}, {col - d, row - d, top.GetHeight(col - d, row - d)});
    float excess = std::abs(high.height - low.height);
    const float steepest = (ownFlags & kCellFirm) != 0 ? kFirmSlopeFactor : 1.0f;
    // The allowed difference grows with the step. With a threshold of 0.2 and `d` 3, loose cells
    // hold 0.6 and firm ones 3.0. The flags of the cell itself decide this for all four.
    if (excess <= tile.slopeThreshold * static_cast<float>(d) * steepest) {
        return false;
    }
    // The share is taken of the whole difference, not just of the part above the threshold.
    excess *= rate;
    if (excess <= 0.0f || !SlideDown(tile, high, low, excess)) {
        return false;
    }
    if (!tile.isAttached) {
        SyncSlidEdges(tile, col, row, d);
    } else if (bias < kSpillBiasLimit) {
        SpillAbovePlan(tile, top, col, row);
    }
    return true;
}

auto GroundTileUpdate::HighAndLow(const Probe& g, const Probe& h, const Probe& l, const Probe& u)
    -> std::pair<Probe, Probe> {
    // Each pair is sorted first, so the higher of `l` and `u` need only challenge `high` and the
    // lower only `low`. Heights g 3, h 1, l 2, u 4 give `u` and `h`.
    Probe high = h.height < g.height ? g : h;
    Probe low = h.height < g.height ? h : g;
    if (l.height > u.height) {
        if (l.height > high.height) {
            high = l;
        }
        if (u.height < low.height) {
            low = u;
        }
    } else {
        if (u.height > high.height) {
            high = u;
        }
        if (l.height < low.height) {
            low = l;
        }
    }
    return {high, low};
}

bool GroundTileUpdate::SlideDown(GroundTile& tile, const Probe& high, const Probe& low, float excess) {
    GroundCell& from = tile.cells[static_cast<std::size_t>(tile.Index(high.col, high.row))];
    // What leaves one cell arrives in the other, so `totalHeight` needs no change. A cell holding
    // 0.1 when 0.3 is asked for gives its 0.1 and ends at zero, never below.
    if (excess <= from.height) {
        from.height -= excess;
    } else if (from.height > 0.0f) {
        excess = from.height;
        from.height = 0.0f;
    } else {
        return false;
    }
    GroundCell& to = tile.cells[static_cast<std::size_t>(tile.Index(low.col, low.row))];
    to.height += excess;
    from.SetFlags(kCellChanged);
    to.SetFlags(kCellChanged);
    for (const Probe& touched : {high, low}) {
        tile.UpdateCellPixel(touched.col, touched.row);
        tile.UpdateMapPixel(touched.col, touched.row);
    }
    return true;
}

void GroundTileUpdate::SyncSlidEdges(GroundTile& tile, std::int32_t col, std::int32_t row, std::int32_t step) {
    // At `col == step` the back cells lie in column 0, so those are synced; the row test below
    // works alike. This must follow `SlideDown`, when the new heights are in place.
    if (col == step) {
        tile.SyncEdgeCell(0, row);
        tile.SyncEdgeCell(0, row - step);
    } else if (col == tile.lastCol) {
        tile.SyncEdgeCell(col, row);
        tile.SyncEdgeCell(tile.lastCol, row - step);
    }
    if (row == step) {
        tile.SyncEdgeCell(col, 0);
        tile.SyncEdgeCell(col - step, 0);
    } else if (row == tile.lastRow) {
        tile.SyncEdgeCell(col, tile.lastRow);
        tile.SyncEdgeCell(col - step, tile.lastRow);
    }
}

void GroundTileUpdate::SpillAbovePlan(GroundTile& tile, const GroundTile& top, std::int32_t col, std::int32_t row) {
    const std::size_t i = static_cast<std::size_t>(tile.Index(col, row));
    const float surface = top.GetHeight(col, row);
    const float target = tile.data->targetHeights[i];
    if (surface <= target) {
        return;
    }
    // Only this layer's own material can be spilled: the layers below may stand above the plan themselves.
    const float spill = std::min(surface - target, tile.cells[i].height);
    // Happens when this layer holds less than the surplus: surface 1.2, plan 1.0 and 0.05 of its
    // own spills just 0.05. The flag limits the warning to once per layer.
    if (spill < surface - target && !tile.overfullLogged) {
        tile.overfullLogged = true;
        Log::Warning("The layers under {} stand above the planned fill surface", tile.ToString());
    }
    if (spill > 0.0f) {
        tile.cells[i].height -= spill;
        // `SpillExcess` adds the amount back to the total as it places it.
        tile.totalHeight -= spill;
        SpillExcess(tile, 0, spill);
    }
}

void GroundTileUpdate::SpillExcess(GroundTile& tile, std::int32_t attempt, float amount) {
    const GroundTile& top = tile.GetTopTile();
    for (;; ++attempt) {
        const std::int32_t col = tile.Random().NextBelow(tile.lastCol);
        const std::int32_t row = tile.Random().NextBelow(tile.lastRow);
        const std::size_t i = static_cast<std::size_t>(tile.Index(col, row));
        // The whole amount is dropped first and the surplus taken back. If 0.3 lands on a cell 0.1
        // below plan, 0.1 stays and 0.2 goes to the next random cell.
        tile.cells[i].height += amount;
        tile.totalHeight += amount;
        if (attempt >= kMaxSpillAttempts) {
            // The bed is full: what has found no room stays on the last cell tried rather than being lost.
            Log::Error("{} found no room for {:.3f} of spilled material; it stays where it fell", tile.ToString(),
                       amount);
            return;
        }
        const float surface = top.GetHeight(col, row);
        const float target = tile.data->targetHeights[i];
        if (surface <= target) {
            return;
        }
        // A cell that already stood above the plan gives up its own surplus too, so the amount
        // carried on can grow.
        const float excess = std::min(surface - target, tile.cells[i].height);
        tile.cells[i].height -= excess;
        tile.totalHeight -= excess;
        amount = excess;
        if (amount <= 0.0f) {
            return;
        }
    }
}

} // namespace sitework
