/// Where a script step stands: a list of steps runs them strictly one after another by these states.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class StepState : std::int32_t {
    Pending = 0,  // not started, or reset
    Running = 1,  // its routine runs, or the delay after it is waited
    Finished = 2, // ran to its end
    Skipped = 3,  // was told to start but its settings said no
};
SITEWORK_ENUM_NAMES(StepState, Pending, Running, Finished, Skipped);

} // namespace sitework
