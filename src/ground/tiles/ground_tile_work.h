/// The work areas of a world stack (`ground_work_area.h`): adding and removing them, one frame of their measurement,
/// and the turning of data given in an area's own frame onto the stack's cell grid. `GroundTile` is its front; these
/// take the layer they work on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

class GroundTile;
class GroundWorkArea;

class GroundTileWorkAreas {
public:
    /// Data given in the area's own frame, turned onto the cell grid by the stack's rotation; empty for a rotation
    /// that is no multiple of 90 degrees.
    static std::vector<std::int32_t> RotateCellIndices(const GroundTile& tile, std::span<const std::int32_t> cells);
    static std::vector<float> RotateGrid(const GroundTile& tile, std::span<const float> grid);
    /// A new, empty work area on the stack; the stack keeps it until `RemoveWorkArea` or its own end.
    static std::shared_ptr<GroundWorkArea> AddWorkArea(GroundTile& tile);
    /// Clears the area and takes it off the stack.
    static void RemoveWorkArea(GroundTile& tile, const GroundWorkArea& area);
    /// Runs one frame of every work area's measurement.
    static void StepWorkMeasures(GroundTile& tile);
};

} // namespace sitework
