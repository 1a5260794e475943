/// The saved state of one stage of the running mission: its outcome so far, its timer and its objectives.
#pragma once

#include "data/serializer/serializer_fwd.h"
#include "missions/data/named_table.h"
#include "missions/data/objective_state.h"
#include "missions/runtime/mission_stage_state.h"

#include <memory>
#include <string>

namespace sitework {

struct StageProgressRecord {
    /// Keyed by objective name, in the stage's objective order.
    NamedTable<std::shared_ptr<ObjectiveState>> objectiveStates;
    std::string stageName;
    MissionStageState stageState = MissionStageState::Idle;
    float timer = 0; // seconds

    /// Fails with a `FormatError` on a state class nobody registered or a count the bytes cannot hold.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
};

} // namespace sitework
