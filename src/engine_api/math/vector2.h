/// A point or direction in the plane.
#pragma once

#include "engine_api/math/mathf.h"

namespace sitework {

/// Vectors this short have no direction and normalise to zero.
inline constexpr float kVectorEpsilon = 1e-5f;
/// Vectors are equal when their squared distance is below this.
inline constexpr float kVectorEqualitySqrDistance = 9.9999994e-11f;

// A pair of floats handled by value: the operators build new vectors, and the compound ones assign
// that result back. Length, distance and the tolerant `==` all rest on `SqrMagnitude`, and
// `Normalized` uses the length to decide whether there is a direction at all.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 Zero() { return {}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Any `axis` other than 0 selects `y`.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
    constexpr Vector2& operator+=(Vector2 v) { return *this = *this + v; }
    constexpr Vector2& operator-=(Vector2 v) { return *this = *this - v; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }

    /// Approximate; `Equals` is exact.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        // Comparing squares saves the root; the limit corresponds to a distance of about 0.00001.
        // Closeness doesn't carry over: `a` may equal `b` and `b` equal `c` while `a` and `c`
        // differ. A vector with a NaN or infinite component doesn't even equal itself, since the
        // difference is NaN.
        return (a - b).SqrMagnitude() < kVectorEqualitySqrDistance;
    }
    // Compares as floats do: zeros of either sign match, and NaN matches nothing.
    constexpr bool Equals(Vector2 v) const { return x == v.x && y == v.y; }

    // Enough for comparing lengths, provided that the limit is squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        const float length = Magnitude();
        // The test keeps a tiny length from being divided by: (3, 4) has length 5 and gives (0.6,
        // 0.8), while (0, 0.000005) gives zero. Callers must therefore expect either a unit vector
        // or zero.
        return length > kVectorEpsilon ? *this / length : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Positive when `b` lies anticlockwise of `a`.
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// A quarter turn anticlockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Works on each axis separately, so the result may be neither argument: the minimum of (1, 5)
    // and (3, 2) is (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    // Runs past the ends when `t` leaves 0..1: from (0, 0) to (10, 0), a `t` of 1.5 gives (15, 0),
    // where `Lerp` stops at (10, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

    /// In 0..180 degrees; 0 if either has no length.
    static float Angle(Vector2 from, Vector2 to);
    /// In -180..180 degrees, positive anticlockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
};

} // namespace sitework
