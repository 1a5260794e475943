// An axis-aligned box.
#include "engine_api/math/bounds.h"

#include "engine_api/math/matrix4x4.h"

#include <algorithm>

namespace sitework {

// Narrows the stretch of the ray that lies between the box's two planes on each axis, and hits if
// something is left that is not wholly behind the origin. An origin inside the box gives a
// negative distance. Transformed builds the box around a transformed one.
std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    float enter = -Mathf::kInfinity;
    float leave = Mathf::kInfinity;
    const Vector3 toCenter = center - ray.origin;
    for (int axis = 0; axis < 3; ++axis) {
        const float speed = ray.direction[axis];
        // A ray parallel to the planes cannot be divided by its speed; it misses unless it starts
        // between them.
        if (speed != 0.0f) {
            const float reach = extents[axis] * Mathf::Sign(speed);
            enter = std::max(enter, (toCenter[axis] - reach) / speed);
            leave = std::min(leave, (toCenter[axis] + reach) / speed);
        } else if (Mathf::Abs(toCenter[axis]) > extents[axis]) {
            return std::nullopt;
        }
    }
    return enter <= leave && leave >= 0.0f ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 reach;
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values add up the farthest reach of any corner, so a turned box still fits
        // inside the result.
        reach += Vector3::Abs(matrix.Column(axis).XYZ() * extents[axis]);
    }
    return {matrix.MultiplyPoint3x4(center), reach * 2.0f};
}

} // namespace sitework
