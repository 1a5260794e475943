// The deferred once-a-frame work of a layer, and loose material sliding down slopes that are too steep.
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

void GroundTile::UpdateCellPixel(std::int32_t col, std::int32_t row) {
    for (GroundTile* layer = this; layer != nullptr; layer = layer->child.get()) {
        layer->changedCells.Add(col, row);
    }
}

void GroundTile::UpdateMapPixel(std::int32_t col, std::int32_t row) {
    if (!isAttached) {
        changedMap.Add(col, row);
    }
}

void GroundTile::UpdateAllPixels() {
    for (GroundTile* layer = this; layer != nullptr; layer = layer->child.get()) {
        layer->changedCells = {0, 0, lastCol, lastRow};
    }
    if (!isAttached) {
        changedMap = {0, 0, lastCol, lastRow};
    }
}

void GroundTile::MarkMeshDirty() {
    if (child) {
        child->MarkMeshDirty();
    }
    if (destroyed || (dirtyFlags & kDirtyHeights) != 0) {
        return;
    }
    dirtyFlags |= kDirtyHeights;
    if ((dirtyFlags & kDirtyMap) == 0 && data->table != nullptr) {
        data->table->QueueUpdate(*this);
    }
}

void GroundTile::MarkTextureDirty() {
    if (child) {
        child->MarkTextureDirty();
    }
    if (destroyed || (dirtyFlags & kDirtyMap) != 0) {
        return;
    }
    dirtyFlags |= kDirtyMap;
    if ((dirtyFlags & kDirtyHeights) == 0 && data->table != nullptr) {
        data->table->QueueUpdate(*this);
    }
}

void GroundTile::ProcessUpdate(float frameSeconds) {
    if (destroyed) {
        return;
    }
    if (!isAttached) {
        SyncEdges();
    }
    if ((dirtyFlags & kDirtyWork) != 0 && Application::IsPlaying()) {
        for (const auto& area : data->workAreas) {
            area->StartWorkMeasure(false);
        }
        dirtyFlags &= ~kDirtyWork;
    }
    bool moved = false;
    if ((dirtyFlags & kDirtyHeights) != 0) {
        if (isDelta && totalHeight <= kEmptyLayerTotal) {
            Destroy(false);
        }
        const float rate = slideRate * std::clamp(frameSeconds, 0.0f, kMaxSlideFrame);
        const bool slidingEnabled = data->table == nullptr || data->table->slidingEnabled;
        if (!destroyed && slidingEnabled && slides) {
            if (isAttached) {
                if (container != nullptr && container->IsMaterialHeld()) {
                    moved = true;
                } else {
                    const float bias = container == nullptr
                                           ? 0.0f
                                           : std::tan(container->TiltDegrees() * std::numbers::pi_v<float> / 180.0f) *
                                                 cellSizeZ * container->SlideFactor();
                    for (std::int32_t row = 0; row < cellsZ; ++row) {
                        for (std::int32_t col = 0; col < cellsX; ++col) {
                            moved = SlideStep(col, row, rate, bias) || moved;
                        }
                    }
                }
            } else {
                const std::int32_t count = cellsX * cellsZ;
                const std::int32_t attempts = count / std::max(1, slideBatchDivisor);
                for (std::int32_t attempt = 0; attempt < attempts; ++attempt) {
                    const std::int32_t index = Random().NextBelow(count);
                    moved = SlideStep(index % cellsX, index / cellsX, rate, 0.0f) || moved;
                }
            }
        }
        // A layer that was only marked (a bed holding its load marks itself every frame) has nothing to upload or
        // refit.
        if (!changedCells.IsEmpty()) {
            if (view) {
                view->ApplyCells(*this, changedCells);
            }
            if (IGroundLayerView* const rootView = data->rootTile->view.get(); rootView != nullptr) {
                rootView->QueueColliderRefit(*data->rootTile);
            }
        }
        changedCells.Clear();
        dirtyFlags &= ~kDirtyHeights;
    }
    if ((dirtyFlags & kDirtyMap) != 0) {
        if (!isAttached && view && !changedMap.IsEmpty()) {
            view->ApplyMap(*this, changedMap);
        }
        changedMap.Clear();
        dirtyFlags &= ~kDirtyMap;
    }
    if (moved) {
        MarkMeshDirty();
    }
}

bool GroundTile::SlideStep(std::int32_t col, std::int32_t row, float rate, float bias) {
    const std::int32_t d =
        isAttached ? 1 : Random().NextBelow(maxSlideStep + static_cast<std::int32_t>(rate * 3.0f)) + 1;
    slideStep = d;
    if (col < d || row < d) {
        return false;
    }
    const std::uint16_t ownFlags = cells[static_cast<std::size_t>(Index(col, row))].flags;
    if ((ownFlags & kCellHeightCap) != 0) {
        return false;
    }
    const GroundTile& top = GetTopTile();
    struct Probe {
        std::int32_t col;
        std::int32_t row;
        float height;
    };
    const Probe g{col, row, top.GetHeight(col, row) + bias};
    const Probe h{col - d, row, top.GetHeight(col - d, row) + bias};
    const Probe l{col, row - d, top.GetHeight(col, row - d)};
    const Probe u{col - d, row - d, top.GetHeight(col - d, row - d)};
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
    float excess = std::abs(high.height - low.height);
    const float steepest = (ownFlags & kCellFirm) != 0 ? kFirmSlopeFactor : 1.0f;
    if (excess <= slopeThreshold * static_cast<float>(d) * steepest) {
        return false;
    }
    excess *= rate;
    if (excess <= 0.0f) {
        return false;
    }
    GroundCell& from = cells[static_cast<std::size_t>(Index(high.col, high.row))];
    if (excess <= from.height) {
        from.height -= excess;
    } else if (from.height > 0.0f) {
        excess = from.height;
        from.height = 0.0f;
    } else {
        return false;
    }
    GroundCell& to = cells[static_cast<std::size_t>(Index(low.col, low.row))];
    to.height += excess;
    from.SetFlags(kCellChanged);
    to.SetFlags(kCellChanged);
    for (const Probe& touched : {high, low}) {
        UpdateCellPixel(touched.col, touched.row);
        UpdateMapPixel(touched.col, touched.row);
    }
    if (!isAttached) {
        if (col == d) {
            SyncEdgeCell(0, row);
            SyncEdgeCell(0, row - d);
        } else if (col == lastCol) {
            SyncEdgeCell(col, row);
            SyncEdgeCell(lastCol, row - d);
        }
        if (row == d) {
            SyncEdgeCell(col, 0);
            SyncEdgeCell(col - d, 0);
        } else if (row == lastRow) {
            SyncEdgeCell(col, lastRow);
            SyncEdgeCell(col - d, lastRow);
        }
        return true;
    }
    const std::size_t i = static_cast<std::size_t>(Index(col, row));
    const float surface = top.GetHeight(col, row);
    const float target = data->targetHeights[i];
    if (bias < kSpillBiasLimit && surface > target) {
        // Only this layer's own material can be spilled: the layers below may stand above the plan themselves.
        const float spill = std::min(surface - target, cells[i].height);
        if (spill < surface - target && !overfullLogged) {
            overfullLogged = true;
            Log::Warning("The layers under {} stand above the planned fill surface", ToString());
        }
        if (spill > 0.0f) {
            cells[i].height -= spill;
            totalHeight -= spill;
            SpillExcess(0, spill);
        }
    }
    return true;
}

void GroundTile::SpillExcess(std::int32_t attempt, float amount) {
    const GroundTile& top = GetTopTile();
    for (;; ++attempt) {
        const std::int32_t col = Random().NextBelow(lastCol);
        const std::int32_t row = Random().NextBelow(lastRow);
        const std::size_t i = static_cast<std::size_t>(Index(col, row));
        cells[i].height += amount;
        totalHeight += amount;
        if (attempt >= kMaxSpillAttempts) {
            // The bed is full: what has found no room stays on the last cell tried rather than being lost.
            Log::Error("{} found no room for {:.3f} of spilled material; it stays where it fell", ToString(), amount);
            return;
        }
        const float surface = top.GetHeight(col, row);
        const float target = data->targetHeights[i];
        if (surface <= target) {
            return;
        }
        const float excess = std::min(surface - target, cells[i].height);
        cells[i].height -= excess;
        totalHeight -= excess;
        amount = excess;
        if (amount <= 0.0f) {
            return;
        }
    }
}

} // namespace sitework
