/// How far the building in the middle of the site has come; its names are those of the texts that name the stages.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class SiteStage : std::int32_t { Foundations = 1, Shell = 2, Roof = 3, Finished = 4 };
SITEWORK_ENUM_NAMES(SiteStage, Foundations, Shell, Roof, Finished);

} // namespace sitework
