/// Vector operations written out on plain floats, with explicit epsilons: products, lengths, angles, bases,
/// projections to the plane and the analysis of a point set's span. Splines and meshes use the products per frame.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "foundation/math/point_set_span.h"

#include <limits>
#include <optional>
#include <span>
#include <string>

namespace sitework::VectorMath {

/// Which axis `DropAxis` drops.
enum class DropCode { Z = 0, Y = 1, X = 2 };

inline constexpr float kDefaultEpsilon = 0.00001f;

inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 UnitX{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 UnitY{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 UnitZ{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 PositiveInfinity{std::numeric_limits<float>::infinity(),
                                          std::numeric_limits<float>::infinity(),
                                          std::numeric_limits<float>::infinity()};
inline constexpr Vector3 NegativeInfinity = -PositiveInfinity;

constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float SqrLength(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
float Length(const Vector3& v);

/// Makes `v` of unit length and gives its old length; shorter than `epsilon`, it becomes zero and 0 is given.
float Normalize(Vector3& v, float epsilon);
/// The cross product, normalised with the default epsilon.
Vector3 NormalizedCross(const Vector3& a, const Vector3& b);
/// Scales `v` to `length` and gives it; shorter than `epsilon`, it becomes zero and 0 is given.
float SetLength(Vector3& v, float length, float epsilon);
/// Adds `delta` to the length and gives the new one, which may be negative (the vector turns round).
float AddLength(Vector3& v, float delta, float epsilon);

/// A zero vector is at 90 degrees to everything.
float AngleDegrees(const Vector3& a, const Vector3& b);
float AngleRadians(const Vector3& a, const Vector3& b);
/// Negative when the turn from a to b is against `axis`, which need not be of unit length.
float SignedAngleDegrees(const Vector3& a, const Vector3& b, const Vector3& axis);
float SignedAngleRadians(const Vector3& a, const Vector3& b, const Vector3& axis);

constexpr Vector3 Uniform(float s) {
    return {s, s, s};
}
/// Two unit vectors at right angles to the unit `normal` and to each other, with bitangent = normal x tangent.
void OrthonormalBasis(Vector3& tangent, Vector3& bitangent, const Vector3& normal);
constexpr bool IsSameDirection(const Vector3& a, const Vector3& b) {
    return Dot(a, b) > kDefaultEpsilon;
}

constexpr Vector2 ToXY(const Vector3& v) {
    return {v.x, v.y};
}
constexpr Vector2 ToXZ(const Vector3& v) {
    return {v.x, v.z};
}
constexpr Vector2 ToYZ(const Vector3& v) {
    return {v.y, v.z};
}
constexpr Vector2 DropAxis(DropCode code, const Vector3& v) {
    return code == DropCode::Z ? ToXY(v) : (code == DropCode::Y ? ToXZ(v) : ToYZ(v));
}
/// The axis to drop so that a polygon of this normal projects to the plane with the least distortion.
DropCode DominantDropAxis(float x, float y, float z);

std::string ToText(const Vector3& v);

/// None for an empty list or a negative tolerance. The tolerance is absolute for the extent, relative to the extent
/// for the line and plane tests.
std::optional<PointSetSpan> AnalyzePointSet(std::span<const Vector3> points, float tolerance);

} // namespace sitework::VectorMath
