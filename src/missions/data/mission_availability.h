/// Why a mission can or cannot be taken now: the result of one availability check of a mission definition.
#pragma once

#include "missions/data/mission_objective_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

struct MissionAvailability {
    /// The expansion stage is below every stage the mission is offered in; the smallest of them.
    std::int32_t requiredEvoStage = 0;
    std::int32_t requiredLevel = 0;
    /// Features no fleet record provides and no missing machine type would bring.
    std::vector<MachineRequirement> missingFeatures;
    /// The same among the machines that are ready (not in state 1).
    std::vector<MachineRequirement> missingReadyFeatures;
    std::vector<std::int32_t> missingMachineTypes;
    std::vector<std::int32_t> missingReadyMachineTypes;
    bool locked = false;
    /// With `locked`: the first mission that unlocks this one; empty when none does.
    std::string unlockedByName;
    std::int32_t missingMachineCount = 0;
    std::int32_t missingMoney = 0;
    bool alreadyDone = false;
    std::int32_t requiredExactEvoStage = 0;
    bool copiedFlag = false;

    /// How many machines a locked job's message tells the player to get: the owned machines short of the mission's
    /// number, or, with none short, the kinds of machine and the equipment that the fleet lacks, which the dealer
    /// sells too. 0 when the fleet lacks nothing, and then no such message is true.
    std::int32_t MachinesStillNeeded() const {
        if (missingMachineCount > 0) {
            return missingMachineCount;
        }
        return static_cast<std::int32_t>(missingMachineTypes.size() + missingFeatures.size());
    }
};

} // namespace sitework
