/// An endless plane: the points where `Dot(normal, point) + distance` is zero.
#pragma once

#include "engine_api/math/ray.h"

#include <optional>

namespace sitework {

struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(Vector3 normal, float distance) : normal(normal.Normalized()), distance(distance) {}
    Plane(Vector3 facing, Vector3 point) : normal(facing.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    /// Faces the side from which the corners run clockwise.
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    /// Positive on the side that the normal points to.
    constexpr float DistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool IsInFront(Vector3 point) const { return DistanceToPoint(point) > 0.0f; }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return point - normal * DistanceToPoint(point); }

    /// Whether the ray meets the plane ahead. `enter` is how far along it: negative behind, 0 for a parallel ray.
    constexpr bool Raycast(const Ray& ray, float& enter) const {
        const float approach = Vector3::Dot(ray.direction, normal);
        enter = Mathf::Approximately(approach, 0.0f) ? 0.0f : -DistanceToPoint(ray.origin) / approach;
        return enter > 0.0f;
    }
    constexpr std::optional<float> Raycast(const Ray& ray) const {
        float enter = 0.0f;
        return Raycast(ray, enter) ? std::optional(enter) : std::nullopt;
    }
};

} // namespace sitework
