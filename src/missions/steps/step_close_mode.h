/// When a step takes down what it left behind (an open notice, a pointer, spawned objects): never, when it ends
/// itself, or when its objective, its stage or the mission ends.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class StepCloseMode : std::int32_t {
    None = 0,
    StepEnd = 1,
    ObjectiveEnd = 2,
    StageEnd = 3,
    MissionEnd = 4,
};
SITEWORK_ENUM_NAMES(StepCloseMode, None, StepEnd, ObjectiveEnd, StageEnd, MissionEnd);

} // namespace sitework
