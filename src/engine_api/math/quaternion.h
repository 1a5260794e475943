/// A rotation. Angles are in degrees, clockwise as seen from the tip of the axis.
#pragma once

#include "engine_api/math/vector3.h"

#include <bit>
#include <cstdint>

namespace sitework {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// Rotations are equal when their dot product is above this.
    static constexpr float kEqualityDot = 0.999999f;

    static constexpr Quaternion Identity() { return {}; }
    /// No rotation at all, as opposed to `Identity`: equal to nothing under `==`, so test it with `Equals`.
    static constexpr Quaternion Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Turns about z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Points z along `forward` with y as near `up` as it can be. A zero `forward` gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// The shortest turn from one direction to another.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// In 0..180 degrees.
    static float Angle(Quaternion a, Quaternion b);

    /// The blends take the shorter way round and give unit rotations.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// The angles that `Euler` takes, each in 0..360.
    Vector3 EulerAngles() const;
    /// Of unit length; the identity if it has no length.
    Quaternion Normalized() const;
    /// The angle is in 0..360; the axis of no turn is x.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    /// `b` first, then `a`.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(Quaternion q) { return *this = *this * q; }

    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 axis{q.x, q.y, q.z};
        const Vector3 twice = Vector3::Cross(axis, v) * 2.0f;
        return v + twice * q.w + Vector3::Cross(axis, twice);
    }

    /// Approximate; `Equals` is exact.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > kEqualityDot; }
    constexpr bool Equals(Quaternion q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
};

/// Whether a turn that has no axis (its zeros of either sign, its w one), or a sum with zeros of either sign, gives the
/// value back bit for bit: finite, with no zero of the negative sign. The zeros leave any other number as it is and a
/// positive zero positive; only a negative zero could come out positive, and a value that is not finite as not a
/// number. Read from the bits, as the transforms ask it on every level that neither turns nor scales.
constexpr bool SurvivesNoTurn(float value) {
    constexpr std::uint32_t kExponent = 0x7f800000;
    constexpr std::uint32_t kNegativeZero = 0x80000000;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & kExponent) != kExponent && bits != kNegativeZero;
}

constexpr bool SurvivesNoTurn(Vector3 v) {
    return SurvivesNoTurn(v.x) && SurvivesNoTurn(v.y) && SurvivesNoTurn(v.z);
}

} // namespace sitework
