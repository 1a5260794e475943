/// Four floats: a homogeneous point, a matrix column or a shader value.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

// Carries the vector arithmetic over to a fourth float, `w`, which counts in sums, products and
// lengths just as the other three do. `Dot` is the base of the measures: `SqrMagnitude` is a
// vector dotted with itself, and `Magnitude`, `Normalized`, `Distance` and approximate equality
// follow from it.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Vector4 Zero() { return {}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // The default `w` of 0 suits a direction, which a matrix's translation does not move; pass 1
    // for a point.
    static constexpr Vector4 FromXYZ(Vector3 v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }
    // Drops `w` without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), though as a homogeneous
    // point it stands for (1, 2, 3).
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    // Out of range, a negative axis reaches y and one above 3 reaches w.
    constexpr float& operator[](int axis) { return axis < 2 ? (axis == 0 ? x : y) : (axis == 2 ? z : w); }
    constexpr float operator[](int axis) const { return axis < 2 ? (axis == 0 ? x : y) : (axis == 2 ? z : w); }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    friend constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
    constexpr Vector4& operator+=(Vector4 v) { return *this = *this + v; }
    constexpr Vector4& operator-=(Vector4 v) { return *this = *this - v; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    /// Approximate; `Equals` is exact.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        // A difference in `w` alone is enough to make two vectors unequal.
        return (a - b).SqrMagnitude() < kVectorEqualitySqrDistance;
    }
    constexpr bool Equals(Vector4 v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector4 Normalized() const {
        const float length = Magnitude();
        // `w` shares in the length, so (0, 3, 0, 4) gives (0, 0.6, 0, 0.8).
        return length > kVectorEpsilon ? *this / length : Zero();
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
};

} // namespace sitework
