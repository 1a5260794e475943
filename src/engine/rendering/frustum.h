/// The six planes of a view, for throwing out what cannot be seen.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/matrix4x4.h"

#include <algorithm>
#include <array>

namespace sitework::engine {

/// Planes face inwards: a point is inside where all six give a distance of at least 0.
struct Frustum {
    std::array<Vector4, 6> planes;

    /// From a matrix that takes world space to clip space, whose depth runs from -1 to 1.
    static Frustum FromViewProjection(const Matrix4x4& viewProjection) {
        const Vector4 x = viewProjection.Row(0);
        const Vector4 y = viewProjection.Row(1);
        const Vector4 z = viewProjection.Row(2);
        const Vector4 w = viewProjection.Row(3);
        Frustum frustum{{w + x, w - x, w + y, w - y, w + z, w - z}};
        for (Vector4& plane : frustum.planes) {
            const float length = plane.XYZ().Magnitude();
            plane = length > 0 ? plane / length : plane;
        }
        return frustum;
    }

    bool Intersects(const Bounds& box) const {
        return IntersectsReaching(
            box, [&](const Vector3& normal) { return Vector3::Dot(Vector3::Abs(normal), box.extents); });
    }

    /// Whether a place within `margin` of the box, as it moves along `sweep` from where it is, may be inside.
    bool IntersectsSwept(const Bounds& box, const Vector3& sweep, float margin) const {
        return IntersectsReaching(box, [&](const Vector3& normal) {
            return Vector3::Dot(Vector3::Abs(normal), box.extents) + std::max(Vector3::Dot(normal, sweep), 0.0f) +
                   margin;
        });
    }

    bool Intersects(const Vector3& center, float radius) const {
        for (const Vector4& plane : planes) {
            if (Vector3::Dot(plane.XYZ(), center) + plane.w < -radius) {
                return false;
            }
        }
        return true;
    }

    /// Whether the box may be inside: its centre within `reach` (of a plane's normal) of every plane's inner side.
    template <class Reach>
    bool IntersectsReaching(const Bounds& box, const Reach& reachAlong) const {
        for (const Vector4& plane : planes) {
            const Vector3 normal = plane.XYZ();
            const float reach = reachAlong(normal);
            if (Vector3::Dot(normal, box.center) + plane.w < -reach) {
                return false;
            }
        }
        return true;
    }
};

} // namespace sitework::engine
