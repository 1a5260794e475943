/// Ground-plane polygon tests, triangle areas, easing of a parameter and matrix products for placement, ground,
/// cargo, camera, traffic and world code. The ground plane is x/z: every planar test here ignores y.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"

#include <span>

namespace sitework::MathUtil {

/// The full product a x b.
void Multiply(Matrix4x4& result, const Matrix4x4& a, const Matrix4x4& b);
/// Rows 0 to 2 of a x b, with the bottom row set to (0, 0, 0, 1); the bottom row of `a` is not read.
void MultiplyAffine(Matrix4x4& result, const Matrix4x4& a, const Matrix4x4& b);

float TriangleArea3D(const Vector3& a, const Vector3& b, const Vector3& c);
/// The area of the triangle's shadow on the ground plane.
float TriangleArea(const Vector3& a, const Vector3& b, const Vector3& c);

/// The even-odd test on (x, z), with the edge rules of `PolygonContainsPoint`.
bool PointInPolygonXZ(std::span<const Vector3> polygon, const Vector3& point);
/// The smallest and largest x and z of the vertices, with y 0. An empty polygon gives min above max.
void PolygonBoundsXZ(std::span<const Vector3> polygon, Vector3& min, Vector3& max);

/// `value` clamped to [inMin, inMax], then mapped linearly onto [outMin, outMax].
float RemapClamped(float value, float inMin, float inMax, float outMin, float outMax);

/// Whether the segments meet in the ground plane, ends included; parallel and collinear segments never do.
bool SegmentsIntersectXZ(const Vector3& a1, const Vector3& a2, const Vector3& b1, const Vector3& b2);
/// Whether the segment lies partly or wholly inside the polygon or crosses one of its edges.
bool SegmentTouchesPolygon(std::span<const Vector3> polygon, const Vector3& p1, const Vector3& p2);
/// Whether a vertex of `a` lies inside `b` or an edge of `a` crosses an edge of `b`. Only `a`'s vertices are tested,
/// so a `b` wholly inside `a` gives false.
bool PolygonsOverlap(std::span<const Vector3> a, std::span<const Vector3> b);

// Easing of a normalised time t, which is not clamped.
float EaseInOutQuad(float t, float start, float end);
float EaseInOutCubic(float t, float start, float end);
float EaseInOutSine(float t, float start, float end);
/// The third argument is the change, not the end value.
float EaseOutSine(float t, float start, float change);
float SmoothStep01(float t);
float SmootherStep01(float t);

/// The angle in degrees between the vectors as given (not normalised), negative when the turn is against `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

} // namespace sitework::MathUtil
