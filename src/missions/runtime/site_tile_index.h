/// A world tile of the deformable ground that a mission works on, by its tile index: `{x: 1, z: 2}` in content.
#pragma once

#include <cstdint>

namespace sitework {

template <class T>
class FieldTable;

struct SiteTileIndex {
    std::int32_t x = 0;
    std::int32_t z = 0;

    static void DescribeFields(FieldTable<SiteTileIndex>& fields);
};

} // namespace sitework
