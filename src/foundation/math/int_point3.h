/// A cell of a three-dimensional grid: column, layer and row.
#pragma once

#include <cstddef>
#include <functional>

namespace sitework {

struct IntPoint3 {
    int x = 0;
    int y = 0;
    int z = 0;

    bool operator==(const IntPoint3&) const = default;
};

} // namespace sitework

template <>
struct std::hash<sitework::IntPoint3> {
    std::size_t operator()(const sitework::IntPoint3& point) const { return point.x ^ point.y ^ point.z; }
};
