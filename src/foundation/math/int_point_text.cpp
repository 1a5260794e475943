// The text form of a grid key, which names the records made for a tile and finds them again.
#include "foundation/math/int_point_text.h"

#include <fmt/format.h>

namespace sitework {

std::string ToText(const IntPoint& point) {
    return fmt::format("({}, {})", point.x, point.y);
}

} // namespace sitework
