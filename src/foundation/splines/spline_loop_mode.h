/// Whether a path ends at its last control point or runs on back to its first.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class SplineLoopMode : std::int32_t { Open = 0, Closed = 1 };
SITEWORK_ENUM_NAMES(SplineLoopMode, Open, Closed);

} // namespace sitework
