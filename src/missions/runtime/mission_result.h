/// What a finished mission leaves for its result popup: a copy of the rows, the name and the outcome, made before the
/// mission object is destroyed, so that a popup shown later never reads a mission that is gone. The mission end
/// raises `Requested`; the result popup listens.
#pragma once

#include "engine_api/objects/event.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission_stage_state.h"
#include "missions/runtime/mission_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

struct MissionResultRow {
    std::string stageName;
    std::string title;
    MissionStageState state = MissionStageState::Idle;
    std::int32_t money = 0;
    std::int32_t experience = 0;
    float seconds = 0;
};

struct MissionResult {
    std::string missionName;
    std::string title;
    MissionState state = MissionState::None;
    EndKind kind = EndKind::MissionAborted;
    std::vector<MissionResultRow> rows;
    std::int32_t totalMoney = 0;
    std::int32_t totalExperience = 0;
    float totalSeconds = 0;

    /// Raised once for each mission that ends, aborted or completed, unless it ends quietly.
    static Event<const MissionResult&>& Requested();
};

} // namespace sitework
