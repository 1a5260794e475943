// Books the end of each objective into the current company's statistics, from the objectives' state changes.
#include "missions/objectives/objective_booking.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/mission_events.h"
#include "missions/objectives/mission_objective.h"
#include "missions/objectives/objective_run_state.h"
#include "missions/runtime/mission_stage.h"

#include <cstdint>
#include <string>

namespace sitework {

namespace {

/// The kind that the profile's four kind counters count is the plain kind here, so an objective's result counts only
/// toward the totals.
constexpr std::int32_t kPlainObjectiveKind = 1;

void OnObjectiveStateChanged(const ObjectiveStateChangedArgs& args) {
    if (args.previousState != static_cast<int>(ObjectiveRunState::Active) || !args.objective ||
        SaveSlotManager::GetCurrentSlot() == 0) {
        return;
    }
    MissionObjective& objective = *args.objective;
    const Ref<MissionStage> stage = objective.GetStage();
    const std::string mission = objective.GetMissionName();
    const std::string stageName = stage ? stage->GetName() : std::string();
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    if (args.newState == static_cast<int>(ObjectiveRunState::Ending)) {
        profile.RecordObjectiveResult(mission, stageName, objective.GetName(), kPlainObjectiveKind,
                                      objective.GetValue());
    } else if (args.newState == static_cast<int>(ObjectiveRunState::Closed)) {
        profile.RecordObjectiveFailure(mission, stageName, objective.GetName());
    }
}

} // namespace

void ObjectiveBooking::Listen() {
    EventChannelRegistry::ObjectiveStateChanged.Remove(&OnObjectiveStateChanged);
    EventChannelRegistry::ObjectiveStateChanged.Add(&OnObjectiveStateChanged);
}

} // namespace sitework
