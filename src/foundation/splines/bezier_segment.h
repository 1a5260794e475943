/// One cubic Bezier curve between two transforms, sampled into poses: the inner control points are the ends' local
/// scales less one, so that the handles are edited by scaling the end objects.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

#include <array>
#include <span>
#include <vector>

namespace sitework {

class Transform;

class BezierSegment {
public:
    /// The world up that `GetPath` turns its poses towards.
    static constexpr Vector3 kPathUp{0.0f, 0.0f, 1.0f};

    Ref<Transform> start;
    Ref<Transform> end;

    /// `count` poses from t = 0 to t = 1, turned by the orientation just inside the ends. None for a count below 1.
    std::vector<PoseValue> GetPath(int count) const;
    /// The start's position, the two handles and the end's position.
    std::array<Vector3, 4> ControlPoints() const;

    // The control points must be four; fewer throw `std::out_of_range`.
    static Vector3 Evaluate(std::span<const Vector3> points, float t);
    /// Of unit length, or zero where the curve stands still.
    static Vector3 GetTangent(std::span<const Vector3> points, float t);
    static Vector3 GetNormal(std::span<const Vector3> points, float t, const Vector3& up);
    static Vector3 GetNormal2D(std::span<const Vector3> points, float t);
    /// Looking along the tangent with the normal up, taken within 0.001 of the ends; the identity on a standstill.
    static Quaternion GetOrientation(std::span<const Vector3> points, float t, const Vector3& up);
    static Quaternion GetOrientation2D(std::span<const Vector3> points, float t);
};

} // namespace sitework
