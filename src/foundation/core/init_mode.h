/// When a managed component runs its set-up by itself.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class InitMode : std::int32_t {
    None = 0,    // its owner calls `Init`
    OnAwake = 1, // from the engine's wake-up
    OnStart = 2, // from the engine's start
};
SITEWORK_ENUM_NAMES(InitMode, None, OnAwake, OnStart);

} // namespace sitework
