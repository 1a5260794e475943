/// Why a mission, a stage, an objective or a script step is being ended: passed down from the mission to the stage,
/// from the stage to its objectives and from an objective to its steps, each of which reacts by the kind.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class EndKind : std::int32_t {
    MissionAborted = 1,
    MissionCompleted = 2,
    /// The stage is ended at once: skipped because the run did not select it, or given up from the menu.
    StageEndedNow = 3,
    /// Every required objective of the stage is over.
    AllRequiredOver = 4,
    /// One objective is cancelled (skipped, or an optional one left over).
    ObjectiveCancelled = 5,
    /// The objective's condition is met.
    Success = 6,
    /// The objective's condition already held when it was activated.
    InstantSuccess = 7,
    StageRestarted = 8,
};
SITEWORK_ENUM_NAMES(EndKind, MissionAborted, MissionCompleted, StageEndedNow, AllRequiredOver, ObjectiveCancelled,
                    Success, InstantSuccess, StageRestarted);

} // namespace sitework
