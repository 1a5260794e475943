/// Marks a scene renderer that is only worth drawing near the camera: within a distance of a point, or while the
/// camera is over a polygon of the ground. The world detail turns every one into a culling entry when the game scene
/// has loaded; one with a mesh path also loads its mesh only when it comes into range.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"

#include <string>
#include <vector>

namespace sitework {

class Renderer;

/// How a source decides that the camera is in range.
enum class CullingRangeMode : std::int32_t { Distance = 0, Polygon = 1 };

class DistanceCullingSource final : public Behaviour {
public:
    static void DescribeFields(FieldTable<DistanceCullingSource>& fields);

    /// Horizontal range of the distance mode, in metres.
    float cullDistance = 0;
    /// The renderer to switch; the object's own when unset.
    Ref<Renderer> targetRenderer;
    /// In range is not enough: the camera must also see the bounds.
    bool useVisibilityTest = false;
    CullingRangeMode cullMode = CullingRangeMode::Distance;
    /// Centre of the distance test; only x and z count.
    Vector3 cullCenter;
    /// Corners on the ground plane; fewer than three fall back to the distance mode.
    std::vector<Vector3> cullPolygon;
    /// A mesh to load when in range and to let go after a minute out of it; empty for the renderer's own mesh.
    std::string meshPath;
};

} // namespace sitework
