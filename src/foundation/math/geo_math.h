/// Geometry on the engine's value types: headings and pitches, camera frustum sizes, ground-plane distances,
/// 2-D line and triangle tests, rectangle edges, overlaps and unions, and turns about a pivot.
#pragma once

#include "engine_api/math/ray.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/system/screen.h"

#include <cmath>
#include <cstdint>
#include <span>

namespace sitework {

struct Plane;

namespace GeoMath {

float Atan2Degrees(float y, float x);
/// 0 along +z, 90 along +x.
float HeadingDegrees(const Vector3& v);
/// The angle above (positive) or below the ground plane.
float PitchDegrees(const Vector3& v);
/// The angle between the parts of the vectors at right angles to `axis`, negative against it.
float SignedAngleOnPlane(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 ProjectPointOnLine(const Vector3& point, const Vector3& linePoint, const Vector3& lineDirection);
Vector3 ClosestPointOnPlane(const Plane& plane, const Vector3& point);
/// Bit (layer mod 32) for each layer.
std::uint32_t LayerMaskFromLayers(std::span<const int> layers);

inline float HalfFieldOfViewTangent(const Camera& camera) {
    return std::tan(camera.FieldOfView() * Mathf::kDeg2Rad / 2.0f);
}
/// The distance at which an object of this height fills the camera's vertical view.
inline float DistanceForHeight(const Camera& camera, float height) {
    return height / 2.0f / HalfFieldOfViewTangent(camera);
}
inline float DistanceForWidth(const Camera& camera, float width) {
    return width / camera.Aspect() / 2.0f / HalfFieldOfViewTangent(camera);
}
inline float FrustumHeightAtDistance(const Camera& camera, float distance) {
    return 2.0f * distance * HalfFieldOfViewTangent(camera);
}
inline float FrustumWidthAtDistance(const Camera& camera, float distance) {
    return FrustumHeightAtDistance(camera, distance) * camera.Aspect();
}
inline float OrthographicWidth(const Camera& camera) {
    return camera.OrthographicSize() * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) *
           2.0f;
}

/// Each component on its own; t is clamped.
Vector3 SmoothStep(const Vector3& a, const Vector3& b, float t);
/// `count` points on the unit circle of the ground plane, from +z towards +x. Made once per count and shared:
/// callers must not change them. Fewer than two points throw `std::invalid_argument`.
std::span<const Vector3> CirclePoints(int count);
/// Gives the old length and makes `v` of unit length, or zero when it is not longer than 0.00001.
float NormalizeReturningLength(Vector3& v);

float FlatDistance(const Vector3& a, const Vector3& b);
Vector3 FlatDelta(const Vector3& a, const Vector3& b);
/// Zero where the points coincide in the ground plane.
Vector3 FlatDirection(const Vector3& a, const Vector3& b);
float FlatAngle(const Vector3& a, const Vector3& b);

/// The crossing of the lines through p1-p2 and p3-p4; false for parallel lines or a point given twice, with
/// `point` left at p1.
bool LineIntersection2D(Vector2& point, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);
/// As the line crossing, but only where the segments cross; segments that share an end point never do.
bool SegmentIntersection2D(Vector2& point, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);
/// Either winding; a point on an edge counts with the inside.
bool PointInTriangle2D(Vector2 p, Vector2 a, Vector2 b, Vector2 c);
float Orientation2D(Vector2 p, Vector2 q, Vector2 r);
/// A degenerate triangle gives infinite or NaN coordinates.
void Barycentric2D(float& u, float& v, float& w, Vector2 p, Vector2 a, Vector2 b, Vector2 c);

Vector2 Abs(Vector2 v);
Vector3 Abs(const Vector3& v);
Vector2 Divide(Vector2 a, Vector2 b);
Vector3 Divide(const Vector3& a, const Vector3& b);

/// Where the ray from the rectangle's centre towards `point` leaves it: pins a marker to the border.
Vector2 RectEdgePoint(const Rect& rect, Vector2 point);
/// The overlap, or all zero when the rectangles only touch or are apart.
Rect RectIntersection(const Rect& a, const Rect& b);
Rect RectUnion(const Rect& a, const Rect& b);
/// From the point to the ray's line.
float DistanceToRay(const Ray& ray, const Vector3& point);
Vector3 RotateAroundPivot(const Vector3& point, const Vector3& pivot, const Vector3& eulerDegrees);

} // namespace GeoMath
} // namespace sitework
