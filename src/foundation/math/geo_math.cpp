// Geometry on the engine's value types: headings and pitches, camera frustum sizes, ground-plane distances, 2-D line
// and triangle tests, rectangle edges, overlaps and unions, and turns about a pivot.
#include "foundation/math/geo_math.h"

#include "engine_api/math/plane.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/system/engine_static.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace sitework::GeoMath {

namespace {

/// One array per point count asked for, kept for the run.
struct CircleCache {
    // A map's elements stay in place when others are added, so a span handed out for one count
    // survives the filling of another.
    std::map<int, std::vector<Vector3>> pointsByCount;
};
EngineStatic<CircleCache> circleCache;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

} // namespace

float Atan2Degrees(float y, float x) {
    return std::atan2(y, x) * Mathf::kRad2Deg;
}

// Passing x first measures the angle from +z towards +x: +z gives 0, +x gives 90 and -x gives -90.
float HeadingDegrees(const Vector3& v) {
    return Atan2Degrees(v.x, v.z);
}

// The angle to the vector's own ground projection has no sign, so the sign of y supplies it: (0,
// 1, 1) gives 45 and (0, -1, 1) gives -45.
float PitchDegrees(const Vector3& v) {
    return Vector3::Angle(v, {v.x, 0.0f, v.z}) * Mathf::Sign(v.y);
}

// Removes the parts along the axis, then signs the angle by whether the cross product points with
// or against the axis. From +z to +x about +y gives +90.
float SignedAngleOnPlane(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const Vector3 flatFrom = from - Vector3::Project(from, axis);
    const Vector3 flatTo = to - Vector3::Project(to, axis);
    const float angle = Vector3::Angle(flatFrom, flatTo);
    return Vector3::Dot(axis, Vector3::Cross(flatFrom, flatTo)) < 0.0f ? -angle : angle;
}

Vector3 ProjectPointOnLine(const Vector3& point, const Vector3& linePoint, const Vector3& lineDirection) {
    return linePoint + Vector3::Project(point - linePoint, lineDirection);
}

// Steps back along the normal by the signed distance, so it works from either side of the plane;
// the normal must have length 1.
Vector3 ClosestPointOnPlane(const Plane& plane, const Vector3& point) {
    return point - plane.normal * plane.DistanceToPoint(point);
}

std::uint32_t LayerMaskFromLayers(std::span<const int> layers) {
    std::uint32_t mask = 0;
    for (const int layer : layers) {
        // The remainder keeps the shift below 32, beyond which it would be undefined. Layer 33
        // sets bit 1.
        mask |= 1u << (static_cast<unsigned>(layer) % 32u);
    }
    return mask;
}

Vector3 SmoothStep(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float k = 3.0f * t * t - 2.0f * t * t * t;
    return {b.x * k + a.x * (1.0f - k), b.y * k + a.y * (1.0f - k), b.z * k + a.z * (1.0f - k)};
}

std::span<const Vector3> CirclePoints(int count) {
    if (count < 2) {
        throw std::invalid_argument("a circle needs two points at least");
    }
    // Indexing creates an empty array on first use, and emptiness marks a circle not yet computed.
    // The check above comes first so that a refused count leaves no entry.
    std::vector<Vector3>& points = circleCache->pointsByCount[count];
    if (points.empty()) {
        const float step = Mathf::kTwoPi / static_cast<float>(count);
        float angle = 0.0f;
        for (int i = 0; i < count; ++i) {
            // The unit circle starts at +z and turns towards +x, without repeating its first
            // point: a count of 4 gives +z, +x, -z, -x, up to rounding.
            points.push_back({std::sin(angle), 0.0f, std::cos(angle)});
            angle += step;
        }
    }
    return points;
}

float NormalizeReturningLength(Vector3& v) {
    const float length = v.Magnitude();
    // A vector too short to normalise becomes zero, but its measured length is still returned.
    v = length > kVectorEpsilon ? v / length : Vector3::Zero();
    return length;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return Vector2::Distance(Flat(a), Flat(b));
}

Vector3 FlatDelta(const Vector3& a, const Vector3& b) {
    return {b.x - a.x, 0.0f, b.z - a.z};
}

Vector3 FlatDirection(const Vector3& a, const Vector3& b) {
    return FlatDelta(a, b).Normalized();
}

float FlatAngle(const Vector3& a, const Vector3& b) {
    return Vector2::Angle(Flat(a), Flat(b));
}

namespace {

/// The steps shared by the line and segment crossings; `segments` adds their refusals.
bool Intersection2D(Vector2& point, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, bool segments) {
    // Every refusal below leaves `point` at p1, so only the returned flag tells whether there is a
    // crossing.
    point = p1;
    // Two equal points give no direction, and the first pair would divide by a zero length.
    if (p1.Equals(p2) || p3.Equals(p4)) {
        return false;
    }
    // Segments that share an end point do not count as crossing.
    if (segments && (p1.Equals(p3) || p2.Equals(p3) || p1.Equals(p4) || p2.Equals(p4))) {
        return false;
    }
    const Vector2 delta = p2 - p1;
    const float length = delta.Magnitude();
    const Vector2 along = delta / length;
    // The signed distances of p3 and p4 from the first line.
    const float r = (p3.y - p1.y) * along.x - (p3.x - p1.x) * along.y;
    const float t = (p4.y - p1.y) * along.x - (p4.x - p1.x) * along.y;
    // Both ends on one side means no crossing. A distance of 0 counts with the positive side, so a
    // segment that touches the line from that side is refused and one that touches it from the
    // negative side goes on.
    if (segments && (r < 0.0f) == (t < 0.0f)) {
        return false;
    }
    // Equal distances mean parallel lines, for which the division below would be by zero.
    if (r == t) {
        return false;
    }
    float s = Vector2::Dot(p4 - p1, along);
    // Interpolates along the first line to where the distance is 0. For (0, 0)-(4, 0) and (1,
    // -1)-(3, 1), r = -1, t = 1 and s starts at 3, so s = 3 + 1 * (1 - 3) / 2 = 2.
    s = s + t * (Vector2::Dot(p3 - p1, along) - s) / (t - r);
    if (segments && (s < 0.0f || s > length)) {
        return false;
    }
    point = p1 + along * s;
    return true;
}

} // namespace

bool LineIntersection2D(Vector2& point, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
    return Intersection2D(point, p1, p2, p3, p4, false);
}

bool SegmentIntersection2D(Vector2& point, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
    return Intersection2D(point, p1, p2, p3, p4, true);
}

// Inside means on the same side of all three edges, whichever way the corners run. A point exactly
// on an edge counts as inside a counter-clockwise triangle and outside a clockwise one.
bool PointInTriangle2D(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const bool s1 = Orientation2D(p, a, b) < 0.0f;
    const bool s2 = Orientation2D(p, b, c) < 0.0f;
    const bool s3 = Orientation2D(p, c, a) < 0.0f;
    return s1 == s2 && s2 == s3;
}

// Twice the signed area of the triangle, positive when the points run counter-clockwise: (0, 0),
// (1, 0), (0, 1) gives 1.
float Orientation2D(Vector2 p, Vector2 q, Vector2 r) {
    return (p.x - r.x) * (q.y - r.y) - (q.x - r.x) * (p.y - r.y);
}

void Barycentric2D(float& u, float& v, float& w, Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    if ((p - a).SqrMagnitude() < Mathf::kEpsilon) {
        u = 1.0f;
        v = 0.0f;
        w = 0.0f;
        return;
    }
    if ((p - b).SqrMagnitude() < Mathf::kEpsilon) {
        u = 0.0f;
        v = 1.0f;
        w = 0.0f;
        return;
    }
    if ((p - c).SqrMagnitude() < Mathf::kEpsilon) {
        u = 0.0f;
        v = 0.0f;
        w = 1.0f;
        return;
    }
    const Vector2 e0 = b - a;
    const Vector2 e1 = c - a;
    const Vector2 e2 = p - a;
    const float d00 = Vector2::Dot(e0, e0);
    const float d01 = Vector2::Dot(e0, e1);
    const float d11 = Vector2::Dot(e1, e1);
    const float d20 = Vector2::Dot(e2, e0);
    const float d21 = Vector2::Dot(e2, e1);
    // Zero when the corners lie on one line, so past the corner cases above the triangle needs an
    // area. For a = (0, 0), b = (2, 0), c = (0, 2) and p = (1, 0.5) it is 16, giving v = 0.5, w =
    // 0.25 and u = 0.25.
    const float denominator = d00 * d11 - d01 * d01;
    v = (d11 * d20 - d01 * d21) / denominator;
    w = (d00 * d21 - d01 * d20) / denominator;
    u = 1.0f - v - w;
}

Vector2 Abs(Vector2 v) {
    return {Mathf::Abs(v.x), Mathf::Abs(v.y)};
}

Vector3 Abs(const Vector3& v) {
    return Vector3::Abs(v);
}

Vector2 Divide(Vector2 a, Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}

Vector3 Divide(const Vector3& a, const Vector3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

Vector2 RectEdgePoint(const Rect& rect, Vector2 point) {
    const Vector2 center = rect.Center();
    const Vector2 d = point - center;
    const Vector2 half = rect.Max() - center;
    // How far d must be scaled to reach a vertical and a horizontal side; the smaller factor is
    // the side met first. With half sizes (2, 1) and d = (4, 1) they are 0.5 and 1, so the point
    // is (2, 0.5) from the centre.
    const float lx = half.x / Mathf::Abs(d.x);
    const float ly = half.y / Mathf::Abs(d.y);
    if (lx < ly) {
        return {d.x > 0.0f ? rect.XMax() : rect.XMin(), d.y * lx + center.y};
    }
    return {d.x * ly + center.x, d.y > 0.0f ? rect.YMax() : rect.YMin()};
}

Rect RectIntersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float right = std::min(a.XMax(), b.XMax());
    const float bottom = std::max(a.y, b.y);
    const float top = std::min(a.YMax(), b.YMax());
    // Rectangles that merely touch have no overlap and give the default Rect.
    if (right > left && top > bottom) {
        return {left, bottom, right - left, top - bottom};
    }
    return {};
}

Rect RectUnion(const Rect& a, const Rect& b) {
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    // The size is taken from the new corner, so a gap between the two is covered: x ranges 0..2
    // and 5..6 give a width of 6.
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

// The cross product's length is the distance only for a direction of length 1. It measures to the
// whole line, also for points behind the origin.
float DistanceToRay(const Ray& ray, const Vector3& point) {
    return Vector3::Cross(ray.direction, point - ray.origin).Magnitude();
}

Vector3 RotateAroundPivot(const Vector3& point, const Vector3& pivot, const Vector3& eulerDegrees) {
    return pivot + Quaternion::Euler(eulerDegrees) * (point - pivot);
}

} // namespace sitework::GeoMath
