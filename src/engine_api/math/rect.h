/// An axis-aligned rectangle, and the margins around one.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

// Stores one corner and a size, from which the far edges are derived, so changing `x` or `y` moves
// the whole rectangle. Comparison is exact, without the tolerance that `Vector2` has.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Edges 2, 3, 10, 7 give a width of 8 and a height of 4. Swapped edges are not reordered: they
    // give a negative size, and `Contains` is then false for every point.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Position() const { return Min(); }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return Min() + Size() * 0.5f; }

    /// The lower edges are inside, the upper edges outside.
    constexpr bool Contains(Vector2 point) const {
        // Of two rectangles side by side, a point on the shared edge belongs to just one.
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }
    /// Touching is not overlapping.
    constexpr bool Overlaps(const Rect& other) const {
        // A rectangle of no size still overlaps one that it lies strictly inside.
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr int Horizontal() const { return left + right; }
    constexpr int Vertical() const { return top + bottom; }

    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

} // namespace sitework
