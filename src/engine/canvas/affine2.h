/// A mapping of the plane: any mix of moving, turning and scaling.
#pragma once

#include "engine_api/math/vector2.h"

#include <cmath>

namespace sitework::engine {

struct Affine2 {
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, 1};
    Vector2 origin{0, 0};

    static Affine2 Translation(Vector2 offset) { return {.origin = offset}; }
    static Affine2 Scaling(Vector2 factor) { return {{factor.x, 0}, {0, factor.y}}; }

    /// Turns the x axis toward the y axis.
    static Affine2 Rotation(float radians) {
        const float sine = std::sin(radians);
        const float cosine = std::cos(radians);
        return {{cosine, sine}, {-sine, cosine}};
    }

    Vector2 Direction(Vector2 v) const { return {xAxis.x * v.x + yAxis.x * v.y, xAxis.y * v.x + yAxis.y * v.y}; }
    Vector2 Point(Vector2 p) const { return Direction(p) + origin; }

    /// `inner` first, then this.
    Affine2 operator*(const Affine2& inner) const {
        return {Direction(inner.xAxis), Direction(inner.yAxis), Point(inner.origin)};
    }

    /// How much longer lines get, averaged over both axes.
    float MeanScale() const { return std::sqrt(std::abs(xAxis.x * yAxis.y - xAxis.y * yAxis.x)); }
};

} // namespace sitework::engine
