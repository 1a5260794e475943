/// Two integers: the key of grid cells and tiles.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

namespace sitework {

struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IntPoint() = default;
    constexpr IntPoint(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    constexpr bool operator==(const IntPoint&) const = default;

    /// The cell of a square grid, with cells `cellSize` wide from the origin, in which the point (x, z) lies.
    static IntPoint CellOf(float x, float z, float cellSize) {
        return {static_cast<std::int32_t>(std::floor(x / cellSize)),
                static_cast<std::int32_t>(std::floor(z / cellSize))};
    }

    /// Componentwise, wrapping around as 32-bit integers do.
    friend constexpr IntPoint operator+(IntPoint a, IntPoint b) {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(a.x) + static_cast<std::uint32_t>(b.x)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(a.y) + static_cast<std::uint32_t>(b.y))};
    }
    friend constexpr IntPoint operator-(IntPoint a, IntPoint b) {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(a.x) - static_cast<std::uint32_t>(b.x)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(a.y) - static_cast<std::uint32_t>(b.y))};
    }

    /// x XOR y, so (a, b) and (b, a) share a hash and every (n, n) hashes to 0.
    constexpr std::int32_t Hash() const { return x ^ y; }
};

} // namespace sitework

template <>
struct std::hash<sitework::IntPoint> {
    std::size_t operator()(const sitework::IntPoint& point) const noexcept {
        return static_cast<std::uint32_t>(point.Hash());
    }
};
