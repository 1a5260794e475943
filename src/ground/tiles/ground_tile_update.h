/// A ground layer's deferred update: the cells and map pixels marked as changed, the frame's queued work that hands
/// them to the layer's view, and the sliding of loose material down steep slopes. `GroundTile` is its front; these
/// take the layer they work on.
#pragma once

#include <cstdint>
#include <utility>

namespace sitework {

class GroundTile;
struct CellRect;

class GroundTileUpdate {
public:
    /// The cell's picture (and those of the layers above) must be uploaded.
    static void UpdateCellPixel(GroundTile& tile, std::int32_t col, std::int32_t row);
    /// The cell's map pixel must be repainted.
    static void UpdateMapPixel(GroundTile& tile, std::int32_t col, std::int32_t row);
    static void UpdateAllPixels(GroundTile& tile);
    static void MarkMeshDirty(GroundTile& tile);
    static void MarkTextureDirty(GroundTile& tile);
    /// The frame's queued work of this layer; `frameSeconds` is the unscaled frame time.
    static void ProcessUpdate(GroundTile& tile, float frameSeconds);

private:
    /// A collider's outer corners lie between its stack's border cells and the neighbours' (`GroundCollider::Refit`):
    /// when a world layer's border cells change, the stacks beside those borders refit too.
    static void QueueNeighbourColliders(const GroundTile& tile, const CellRect& changed);
    /// A cell that a slide step looks at, with the height of the surface there.
    struct Probe {
        std::int32_t col;
        std::int32_t row;
        float height;
    };

    /// One frame's sliding on a layer whose heights changed: a world layer tries a batch of random cells, a load bed
    /// every cell, tilted by the bed. True when material moved, or a bed holds its load.
    static bool Slide(GroundTile& tile, float frameSeconds);
    /// Slides loose material from the highest to the lowest of the cell and the three cells `slideStep` back from it,
    /// where the slope between them is too steep. True when material moved.
    static bool SlideStep(GroundTile& tile, std::int32_t col, std::int32_t row, float rate, float bias);
    /// The highest and the lowest of the four cells.
    static std::pair<Probe, Probe> HighAndLow(const Probe& g, const Probe& h, const Probe& l, const Probe& u);
    /// Moves `excess` from the high cell to the low one, or all that the high one holds; false when it holds none.
    static bool SlideDown(GroundTile& tile, const Probe& high, const Probe& low, float excess);
    /// A layer of the world: the edge cells that a step of `step` cells from (`col`, `row`) changed are shared with
    /// the neighbouring tiles.
    static void SyncSlidEdges(GroundTile& tile, std::int32_t col, std::int32_t row, std::int32_t step);
    /// A load bed: what the surface, the top layer's, stands above the planned one at the cell is spilled.
    static void SpillAbovePlan(GroundTile& tile, const GroundTile& top, std::int32_t col, std::int32_t row);
    /// Load beds: puts material above the planned surface onto random cells below it.
    static void SpillExcess(GroundTile& tile, std::int32_t attempt, float amount);
};

} // namespace sitework
