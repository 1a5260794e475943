/// The life of a mission as the rest of the game sees it: prepared by the manager, running, then ended one way.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

/// The numbers travel on the mission-state channel and in the mission result; 4 is not used.
enum class MissionState : std::int32_t {
    None = 0, // never held by a live mission
    Prepared = 1,
    Running = 2,
    Completed = 3,
    Aborted = 5,
};
SITEWORK_ENUM_NAMES(MissionState, None, Prepared, Running, Completed, Aborted);

} // namespace sitework
