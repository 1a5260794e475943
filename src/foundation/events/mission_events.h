/// Payloads of the channels that tell of a mission, its stages and its objectives changing state.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/events/game_event_args.h"

#include <tuple>

namespace sitework {

class Mission;
class MissionStage;
class MissionObjective;

/// Raised only when the state really changes. The numbers are the mission framework's.
struct MissionStateChangedArgs : GameEventArgs {
    Ref<Mission> mission;
    int previousState = 0;
    int newState = 0;

    MissionStateChangedArgs() = default;
    MissionStateChangedArgs(Ref<Mission> mission, int previousState, int newState)
        : mission(mission), previousState(previousState), newState(newState) {}
    static constexpr std::tuple kParameters{&MissionStateChangedArgs::mission, &MissionStateChangedArgs::previousState,
                                            &MissionStateChangedArgs::newState};
};

struct StageStateChangedArgs : GameEventArgs {
    Ref<MissionStage> stage;
    int previousState = 0;
    int newState = 0;

    StageStateChangedArgs() = default;
    StageStateChangedArgs(Ref<MissionStage> stage, int previousState, int newState)
        : stage(stage), previousState(previousState), newState(newState) {}
    static constexpr std::tuple kParameters{&StageStateChangedArgs::stage, &StageStateChangedArgs::previousState,
                                            &StageStateChangedArgs::newState};
};

/// Run states: 0 before it starts, 1 running, 2 ended.
struct ObjectiveStateChangedArgs : GameEventArgs {
    Ref<MissionObjective> objective;
    int previousState = 0;
    int newState = 0;

    ObjectiveStateChangedArgs() = default;
    ObjectiveStateChangedArgs(Ref<MissionObjective> objective, int previousState, int newState)
        : objective(objective), previousState(previousState), newState(newState) {}
    static constexpr std::tuple kParameters{&ObjectiveStateChangedArgs::objective,
                                            &ObjectiveStateChangedArgs::previousState,
                                            &ObjectiveStateChangedArgs::newState};
};

} // namespace sitework
