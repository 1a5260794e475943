// A cell of a three-dimensional grid: column, layer and row.
#include "foundation/math/int_point3.h"

#include <fmt/format.h>

namespace sitework {

std::string IntPoint3::ToString() const {
    return fmt::format("IntPoint3 {}, {}, {}", x, y, z);
}

} // namespace sitework
