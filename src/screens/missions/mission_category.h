/// The three kinds of mission as the player sees them: training on one machine type, a job among the offers that
/// change, and a project that opens a site.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class MissionCategory : std::int32_t { Training = 0, Job = 1, Project = 2 };
SITEWORK_ENUM_NAMES(MissionCategory, Training, Job, Project);

} // namespace sitework
