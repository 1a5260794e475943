/// A point or direction in space: x right, y up, z forward.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

// Keeps three floats as a plain value and does vector arithmetic on them. The operators return new
// vectors, and the compound assignments store such a result back. Length is built in layers:
// `SqrMagnitude` feeds `Magnitude`, which feeds `Normalized` and `Distance`, while approximate
// equality and `Project` stay with the square and need no root. Directions too short to divide by
// come out as zero.
struct Vector3 {
    // The brace lists below fill the fields by position, so their order must stay x, y, z.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vector3 Zero() { return {}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    static constexpr Vector3 FromXY(Vector2 v, float z = 0.0f) { return {v.x, v.y, z}; }
    /// A point on the ground plan, at height `y`.
    static constexpr Vector3 FromXZ(Vector2 v, float y = 0.0f) { return {v.x, y, v.y}; }
    constexpr Vector2 XY() const { return {x, y}; }
    // Undoes `FromXZ`, dropping the height: (2, 1, 5) gives (2, 5), so the plan's y is this
    // vector's z.
    constexpr Vector2 XZ() const { return {x, z}; }

    // Any axis other than 0 or 1, negative ones included, reaches z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr Vector3& operator+=(Vector3 v) { return *this = *this + v; }
    constexpr Vector3& operator-=(Vector3 v) { return *this = *this - v; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    /// Approximate; `Equals` is exact.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        // Compares squares, which saves the root. Closeness does not carry over: a may equal b and
        // b equal c while a differs from c. A part that is not a number makes the test false, even
        // against itself.
        return (a - b).SqrMagnitude() < kVectorEqualitySqrDistance;
    }
    constexpr bool Equals(Vector3 v) const { return x == v.x && y == v.y && z == v.z; }
    /// No part is infinite or not a number.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        const float length = Magnitude();
        // A NaN length also fails this test and gives zero. (3, 0, 4) has length 5 and gives (0.6,
        // 0, 0.8).
        return length > kVectorEpsilon ? *this / length : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign: `Right` with `Up` gives `Forward`, `Up` with `Right`
    // gives `Back`. Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Abs(Vector3 v) { return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)}; }
    // Works on each axis apart, so the result may mix both inputs: (1, 5, 0) and (2, 3, 0) give
    // (1, 3, 0).
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // A `t` outside 0..1 runs past the ends: 1.5 lands half the distance beyond `b`.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // `normal` must have unit length, or the result is off in scale. (1, -1, 0) against `Up` has a
    // dot of -1, so 2 is added to y, giving (1, 1, 0).
    static constexpr Vector3 Reflect(Vector3 v, Vector3 normal) { return v - normal * (2.0f * Dot(v, normal)); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

    /// The part of `v` along `direction`, which may have any length.
    static constexpr Vector3 Project(Vector3 v, Vector3 direction) {
        const float sqrLength = direction.SqrMagnitude();
        // Dividing by the squared length makes up for the length of `direction`, which enters
        // twice: (3, 4, 0) along (2, 0, 0) is (2, 0, 0) * 6 / 4 = (3, 0, 0).
        return sqrLength < Mathf::kEpsilon ? Zero() : direction * Dot(v, direction) / sqrLength;
    }
    // With a `normal` of nearly no length the projection is zero, so `v` comes back unchanged.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) { return v - Project(v, normal); }

    /// Some unit vector at right angles to `v`.
    static Vector3 AnyPerpendicular(Vector3 v);
    /// In 0..180 degrees; 0 if either has no length.
    static float Angle(Vector3 from, Vector3 to);
    /// In -180..180 degrees, positive for a clockwise turn as seen from the tip of `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    /// Turns the direction at an even rate and blends the length.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthChange);
    /// As `Mathf::SmoothDamp`.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

} // namespace sitework
