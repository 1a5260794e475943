/// A ground stack that rides in a load bed: the bed's corners in the world, its planned surface, filling it with a
/// volume of material and scrolling its ground picture. `GroundTile` is its front; these take the layer they work
/// on.
#pragma once

#include "engine_api/math/vector3.h"

#include <array>
#include <cstdint>

namespace sitework {

class GroundTile;

class GroundTileContainer {
public:
    static const std::array<Vector3, 4>& UpdateWorldCorners(GroundTile& tile);
    static void SetContainerTargets(GroundTile& tile);
    static void FillContainer(GroundTile& tile, std::int32_t material, double volume);
    static void ScrollGroundTexture(GroundTile& tile, float amount);
    static void MarkContainerDirty(GroundTile& tile);
};

} // namespace sitework
