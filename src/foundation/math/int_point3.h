/// A cell of a three-dimensional grid: column, layer and row. Cargo footprints and load-bed cells are given so.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace sitework {

struct IntPoint3 {
    int x = 0;
    int y = 0;
    int z = 0;

    void Set(int newX, int newY, int newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    /// "IntPoint3 1, 2, 3".
    std::string ToString() const;

    bool operator==(const IntPoint3&) const = default;
};

} // namespace sitework

/// x XOR y XOR z, with no other mixing: (1, 2, 3) and (3, 2, 1) share a hash.
template <>
struct std::hash<sitework::IntPoint3> {
    std::size_t operator()(const sitework::IntPoint3& point) const { return point.x ^ point.y ^ point.z; }
};
