/// An axis-aligned box. Its faces count as inside.
#pragma once

#include "engine_api/math/ray.h"

#include <optional>

namespace sitework {

struct Matrix4x4;

struct Bounds {
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {min + (max - min) * 0.5f, max - min}; }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }
    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    /// Adds to the size: each face moves by half the amount.
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    constexpr void Expand(float amount) { Expand(Vector3::One() * amount); }

    constexpr bool Contains(Vector3 point) const { return IsAtMost(Min(), point) && IsAtMost(point, Max()); }
    constexpr bool Intersects(const Bounds& other) const {
        return IsAtMost(Min(), other.Max()) && IsAtMost(other.Min(), Max());
    }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
    constexpr float SqrDistance(Vector3 point) const { return (point - ClosestPoint(point)).SqrMagnitude(); }

    /// How far along the ray it enters the box; negative if it starts inside.
    std::optional<float> IntersectRay(const Ray& ray) const;
    /// The box around this one as `matrix` places it.
    Bounds Transformed(const Matrix4x4& matrix) const;

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;

private:
    static constexpr bool IsAtMost(Vector3 a, Vector3 b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }
};

} // namespace sitework
