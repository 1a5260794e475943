/// The record that all layers of one ground stack share: where the stack lies, its planned surface, its work areas and
/// its links to the neighbouring world stacks.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/xor_shift_random.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class GroundTile;
class GroundTileTable;
class GroundWorkArea;

/// The four work marks that a work area counts, in the order of `GroundTileData::markCounts`.
enum class WorkMark : std::int32_t { Changed, Blue, Green, Counted, Count };

struct GroundTileData {
    GroundTileData();
    ~GroundTileData();
    GroundTileData(const GroundTileData&) = delete;
    GroundTileData& operator=(const GroundTileData&) = delete;

    /// 0, 90, 180 or 270 degrees: how data given in a work area's own frame turns onto the cell grid.
    std::int32_t rotation = 0;
    /// Reference height of the stack: encoded heights are relative to it.
    float baseHeight = 0.0f;
    GroundTile* topTile = nullptr;
    GroundTile* rootTile = nullptr;
    /// World rectangle of a world tile at y = 0.
    Vector3 minCorner;
    Vector3 centre;
    Vector3 maxCorner;
    /// The planned surface of each cell (absolute): lowering by a tool stops at it, work areas measure against it,
    /// load beds spill above it.
    std::vector<float> targetHeights;
    /// Load beds: sum over the cells of (target - floor height).
    double capacityTotal = 0.0;
    /// Neighbouring world stacks' root layers, or none.
    GroundTile* west = nullptr;
    GroundTile* east = nullptr;
    GroundTile* south = nullptr;
    GroundTile* north = nullptr;
    GroundTile* southWest = nullptr;
    GroundTile* northWest = nullptr;
    GroundTile* southEast = nullptr;
    GroundTile* northEast = nullptr;
    /// The missions' work areas on the stack, each with its own cells and targets.
    std::vector<std::shared_ptr<GroundWorkArea>> workAreas;
    /// The layer's corners (min x, min z), (min x, max z), (max x, max z), (max x, min z); in the world for a load
    /// bed after `UpdateWorldCorners`.
    std::array<Vector3, 4> corners{};
    /// The table the stack lives in or is registered with; none for a free stack.
    GroundTileTable* table = nullptr;
    /// Layers taken out of the stack while it may still be running their update; freed by the table after the
    /// frame's updates, or with the stack.
    std::vector<std::unique_ptr<GroundTile>> retired;
    /// The random source of a free stack's sliding and spilling; a table's stacks share the table's.
    XorShiftRandom localRandom{1};
};

} // namespace sitework
