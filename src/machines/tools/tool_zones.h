/// Where a digging tool cuts and where it scoops: its cut and fill boxes (the column over a fill box counts too), or
/// the tool-local points baked from its two volumes, with a tree over each set for the nearest point.
#pragma once

#include "engine_api/math/vector3.h"

#include <memory>
#include <vector>

namespace sitework {

class Collider;
class DiggingTool;
template <class V>
class PointTree;

class ToolZones {
public:
    explicit ToolZones(DiggingTool& owner);
    ~ToolZones();
    ToolZones(const ToolZones&) = delete;
    ToolZones& operator=(const ToolZones&) = delete;

    /// Half the tool's point spacing, as the boxes' tolerance.
    void SetTolerance(float tolerance) { boxTolerance = tolerance; }
    float Tolerance() const { return boxTolerance; }
    bool IsInCutBox(const Vector3& point) const;
    bool IsInFillBox(const Vector3& point) const;
    /// Whether a cell's ground point lies in the zones, by the nearest baked point of each.
    bool IsInBakedCut(const Vector3& point) const;
    bool IsInBakedFill(const Vector3& point) const;

    /// Samples the two bake volumes on a grid of the tool's point spacing over the grid renderer's box. False, with a
    /// log line naming what is missing, when a volume or the renderer is not set.
    bool Bake();
    void BuildTrees();
    void DropTrees();
    void ClearPoints();

private:
    std::vector<Vector3> SampleCollider(Collider& collider);

    DiggingTool& tool;
    std::shared_ptr<PointTree<int>> fillTree;
    std::shared_ptr<PointTree<int>> cutTree;
    float boxTolerance = 0;
};

} // namespace sitework
