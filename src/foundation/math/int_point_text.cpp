#include "foundation/math/int_point_text.h"

#include <fmt/format.h>

namespace sitework {

std::string ToText(const IntPoint& point) {
    return fmt::format("({}, {})", point.x, point.y);
}

} // namespace sitework
