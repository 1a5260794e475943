/// The text form of a grid key, which names the records made for a tile and finds them again.
#pragma once

#include "foundation/containers/int_point.h"

#include <string>

namespace sitework {

/// "(x, y)" in plain decimal digits, a minus sign for negative values.
std::string ToText(const IntPoint& point);

} // namespace sitework
