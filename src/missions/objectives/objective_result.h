/// How an objective ended; saved with it and read by the stage to decide the stage's outcome.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class ObjectiveResult : std::int32_t {
    Succeeded = 0,
    Partial = 1, // stopped early with some completion
    Failed = 2,  // stopped early with none, or stopped before it was ever activated
    None = 99,   // not ended
};
SITEWORK_ENUM_NAMES(ObjectiveResult, Succeeded, Partial, Failed, None);

} // namespace sitework
