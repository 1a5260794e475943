// One cubic Bezier curve between two transforms, sampled into poses: the inner control points are the ends' local
// scales less one, so that the handles are edited by scaling the end objects.
#include "foundation/splines/bezier_segment.h"

#include "engine_api/objects/transform.h"
#include "foundation/math/math_ex.h"

namespace sitework {

namespace {

// Reads four control points from two transforms, evaluates the cubic at evenly spaced parameters
// and pairs each position with a rotation. `GetPath` drives this; the static functions work on
// control points passed in and keep no state. Positions use t as given, while `GetOrientation`
// pulls it inside the ends by this margin: at t = 0 the derivative is 3 (p1 - p0), which vanishes
// when a handle lies on its end point.
constexpr float kEndMargin = 0.001f;

Quaternion LookAlong(const Vector3& tangent, const Vector3& normal) {
    // Equal vectors, such as two zero ones, span no plane from which a rotation could be built.
    return tangent == normal ? Quaternion::Identity() : Quaternion::LookRotation(tangent, normal);
}

} // namespace

std::array<Vector3, 4> BezierSegment::ControlPoints() const {
    // A start scale of (3, 1, 1) puts the first handle at (2, 0, 0).
    return {start->Position(), start->LocalScale() - Vector3::One(), end->LocalScale() - Vector3::One(),
            end->Position()};
}

std::vector<PoseValue> BezierSegment::GetPath(int count) const {
    if (count <= 0) {
        return {};
    }
    const std::array<Vector3, 4> points = ControlPoints();
    std::vector<PoseValue> path(static_cast<std::size_t>(count));
    // One pose sits at the start.
    const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Five poses give t = 0, 0.25, 0.5, 0.75 and 1; equal steps in t are not equal distances.
        const float t = step * static_cast<float>(i);
        path[static_cast<std::size_t>(i)] = {Evaluate(points, t), GetOrientation(points, t, kPathUp)};
    }
    return path;
}

Vector3 BezierSegment::Evaluate(std::span<const Vector3> points, float t) {
    return MathEx::BezierPoint(points, t);
}

Vector3 BezierSegment::GetTangent(std::span<const Vector3> points, float t) {
    return MathEx::BezierTangent(points, t);
}

Vector3 BezierSegment::GetNormal(std::span<const Vector3> points, float t, const Vector3& up) {
    return MathEx::BezierNormal(points, t, up);
}

Vector3 BezierSegment::GetNormal2D(std::span<const Vector3> points, float t) {
    const Vector3 tangent = GetTangent(points, t);
    // A quarter turn within the x-y plane: the tangent (1, 0, 0) gives (0, 1, 0).
    return {-tangent.y, tangent.x, 0.0f};
}

Quaternion BezierSegment::GetOrientation(std::span<const Vector3> points, float t, const Vector3& up) {
    t = Mathf::Clamp(t, kEndMargin, 1.0f - kEndMargin);
    return LookAlong(GetTangent(points, t), GetNormal(points, t, up));
}

Quaternion BezierSegment::GetOrientation2D(std::span<const Vector3> points, float t) {
    return LookAlong(GetTangent(points, t), GetNormal2D(points, t));
}

} // namespace sitework
