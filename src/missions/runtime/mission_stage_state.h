/// Where a stage of a mission stands: waiting, running, or over with one of three outcomes.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class MissionStageState : std::int32_t {
    Idle = 0, // not begun, or put back by a reset or a restart
    Running = 1,
    Completed = 2,       // every listed required objective succeeded
    Failed = 3,          // none did, or none made progress
    PartlyCompleted = 4, // some did
};
SITEWORK_ENUM_NAMES(MissionStageState, Idle, Running, Completed, Failed, PartlyCompleted);

/// Completed, failed and partly completed: the mission moves on from a stage in one of these.
constexpr bool IsEndedStageState(MissionStageState state) {
    return state == MissionStageState::Completed || state == MissionStageState::Failed ||
           state == MissionStageState::PartlyCompleted;
}

} // namespace sitework
