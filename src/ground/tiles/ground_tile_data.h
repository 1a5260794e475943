/// The record that all layers of one ground stack share: where the stack lies, its planned surface, its work area and
/// its links to the neighbouring world stacks.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/xor_shift_random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sitework {

class GroundTile;
class GroundTileTable;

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
    /// Cell indices of the current work area.
    std::vector<std::int32_t> workCells;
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
    /// Work amount at the start of a work area, and how far it has got, 0 to 1.
    double initialDeviation = 0.0;
    float workProgress = 0.0f;
    std::array<std::int32_t, static_cast<std::size_t>(WorkMark::Count)> markCounts{};
    /// 1 fill, 2 cut, 3 level, 4 show the target only.
    std::int32_t workMode = 0;
    std::int16_t overlayColourMode = 0;
    /// Ground type used when work targets are applied; 0 means the top layer's own type.
    std::uint8_t workGroundType = 1;
    /// Measures the work area again once its cells changed; set by the work area, none without one.
    std::function<void(GroundTile& top)> restartWorkMeasure;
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
