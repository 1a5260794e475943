/// A ground layer's deferred update: the cells and map pixels marked as changed, the frame's queued work that hands
/// them to the layer's view, and the sliding of loose material down steep slopes. `GroundTile` is its front; these
/// take the layer they work on.
#pragma once

#include <cstdint>

namespace sitework {

class GroundTile;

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
    static bool SlideStep(GroundTile& tile, std::int32_t col, std::int32_t row, float rate, float bias);
    /// Load beds: puts material above the planned surface onto random cells below it.
    static void SpillExcess(GroundTile& tile, std::int32_t attempt, float amount);
};

} // namespace sitework
