/// What a job site is doing: waiting for a mission, hosting one, showing a finished one's result, or held back.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class JobSiteState : std::int32_t {
    /// Offered to new missions; shows its idle scenery.
    Free = 0,
    /// A mission runs on it: its ground tiles, its location and its construction scenery are there.
    Active = 1,
    /// A mission was finished on it; the result it built stands there.
    Completed = 2,
    /// Not offered; another site's completion frees it.
    Reserved = 3,
};
SITEWORK_ENUM_NAMES(JobSiteState, Free, Active, Completed, Reserved);

} // namespace sitework
