#include "foundation/splines/bezier_segment.h"

#include "engine_api/objects/transform.h"

#include <stdexcept>

namespace sitework {

namespace {

constexpr float kEndMargin = 0.001f;

void CheckPoints(std::span<const Vector3> points) {
    if (points.size() < 4) {
        throw std::out_of_range("a cubic Bezier curve needs four control points");
    }
}

Quaternion LookAlong(const Vector3& tangent, const Vector3& normal) {
    return tangent == normal ? Quaternion::Identity() : Quaternion::LookRotation(tangent, normal);
}

} // namespace

std::array<Vector3, 4> BezierSegment::ControlPoints() const {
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
        const float t = step * static_cast<float>(i);
        path[static_cast<std::size_t>(i)] = {Evaluate(points, t), GetOrientation(points, t, kPathUp)};
    }
    return path;
}

Vector3 BezierSegment::Evaluate(std::span<const Vector3> points, float t) {
    CheckPoints(points);
    const float s = 1.0f - t;
    const float s2 = s * s;
    const float t2 = t * t;
    return ((points[0] * (s * s2) + points[1] * (s2 * 3.0f * t)) + points[2] * (t2 * (3.0f * s))) +
           points[3] * (t2 * t);
}

Vector3 BezierSegment::GetTangent(std::span<const Vector3> points, float t) {
    CheckPoints(points);
    const float s = 1.0f - t;
    const Vector3 third = points[0] * -(s * s) + points[1] * (3.0f * s * s - 2.0f * s) +
                          points[2] * (2.0f * t - 3.0f * t * t) + points[3] * (t * t);
    return third.Normalized();
}

Vector3 BezierSegment::GetNormal(std::span<const Vector3> points, float t, const Vector3& up) {
    const Vector3 tangent = GetTangent(points, t);
    const Vector3 binormal = Vector3::Cross(up, tangent).Normalized();
    return Vector3::Cross(tangent, binormal);
}

Vector3 BezierSegment::GetNormal2D(std::span<const Vector3> points, float t) {
    const Vector3 tangent = GetTangent(points, t);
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
