/// Shapes for the developer's view on the engine's gizmos: a solid beam, an arrow with a cone of head lines, and a
/// box or sphere collider drawn in its own space, solid, as wires or both. Each leaves the gizmo colour at the last one
/// it was given and puts back the gizmo matrix it changed.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

#include <cstdint>
#include <vector>

namespace sitework {

class BoxCollider;
class Collider;
class SphereCollider;
class Transform;

/// Bits of a collider's draw mode.
enum GizmoDrawBit : std::int32_t {
    kGizmoSolid = 1,
    kGizmoWire = 2,
};

class GizmoUtil {
public:
    /// A box `width` by `height` across from one point to the other.
    static void DrawSolidBeam(Vector3 from, Vector3 to, float width, float height);
    /// The shaft and at least four head lines, from a ring `headLength` before the tip to the tip.
    static void DrawArrow(int headLines, Vector3 from, Vector3 to, float headLength);
    /// Where the head lines start: a ring of radius 0.4 x headLength round the shaft, from -45 degrees on in steps
    /// of 360 / count whole degrees.
    static std::vector<Vector3> ArrowHeadPoints(int headLines, Vector3 from, Vector3 to, float headLength);

    /// A box or a sphere collider; any other kind, no collider or a mode of 0 draws nothing.
    static void DrawCollider(const Collider* collider, std::int32_t mode, Color color);
    static void DrawColliderBox(const BoxCollider& collider, std::int32_t mode, Color color);
    static void DrawColliderSphere(const SphereCollider& collider, std::int32_t mode, Color color);
    /// In the transform's space, so that a scaled sphere shows as the ellipsoid that is drawn.
    static void DrawCubeShape(const Transform& transform, std::int32_t mode, Vector3 size, Vector3 centre, Color color);
    static void DrawSphereShape(const Transform& transform, std::int32_t mode, float radius, Vector3 centre,
                                Color color);
};

} // namespace sitework
