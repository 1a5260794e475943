/// The groups of the highlight view: each has one material, found by the group's name.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class HighlightKey : std::int32_t { Machine = 0, Cargo = 1, Mission = 2, Location = 3, Stage = 4 };
SITEWORK_ENUM_NAMES(HighlightKey, Machine, Cargo, Mission, Location, Stage);

} // namespace sitework
