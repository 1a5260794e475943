/// Where an objective stands in its life; saved with the objective and sent on the objective-state channel.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class ObjectiveRunState : std::int32_t {
    Idle = 0,   // not yet activated
    Active = 1, // its condition is evaluated every frame
    Ending = 2, // its own condition is over: end steps, then sub-objectives run
    Done = 3,   // finished together with its required sub-objectives
    Closed = 4, // stopped without success
};
SITEWORK_ENUM_NAMES(ObjectiveRunState, Idle, Active, Ending, Done, Closed);

} // namespace sitework
