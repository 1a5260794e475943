/// The saved state of the current mission: which mission, where, at which stage, and every stage's record. One of
/// these is the whole of the save's mission section; without a mission it is the single byte of `hasMission`.
#pragma once

#include "data/serializer/serializer_fwd.h"
#include "missions/data/named_table.h"
#include "missions/data/stage_progress_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

struct MissionProgressRecord {
    bool hasMission = false;
    float reservedValue = -1.0f; // kept as read
    std::string missionName;
    std::string siteName; // empty without a site
    std::string currentStageName;
    std::int32_t currentStageIndex = -1;
    std::vector<std::string> selectedStageNames;
    std::int32_t startMachineId = 0;
    std::int32_t missionMachineId = 0;
    /// Keyed by stage name, in stage order.
    NamedTable<StageProgressRecord> stageRecords;

    /// Fails with a `FormatError` on a damaged record (unknown state class, counts the bytes cannot hold, a stage
    /// index below -1), so that a save that is not understood restores no mission.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
};

} // namespace sitework
