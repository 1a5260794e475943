// An objective that waits for the game to report its goal on an event channel: it subscribes when it starts, notes the
// goal as met when the report comes, and hands the channel back (with any hint it showed) once the objective ends, its
// stage ends at once, the mission is aborted, the stage restarts or the objective goes.
#include "missions/objectives/listening_objective.h"

#include "missions/runtime/mission_interface.h"

namespace sitework {

void ListeningObjective::StopListening() {
    if (!listening) {
        return;
    }
    Unsubscribe();
    listening = false;
    hintDeferred = false;
}

void ListeningObjective::RequestHint() {
    if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
        hintDeferred = false;
        MakeHint(*hints);
    } else {
        hintDeferred = true;
    }
}

float ListeningObjective::EvaluateCompletion() {
    if (listening && hintDeferred) {
        RequestHint();
    }
    return conditionMet ? 1.0f : 0.0f;
}

void ListeningObjective::OnEnd(EndKind /*kind*/) {
    StopListening();
}

Routine ListeningObjective::EndRoutine(EndKind kind) {
    if (kind == EndKind::StageEndedNow) {
        StopListening();
    }
    co_return;
}

void ListeningObjective::OnMissionEnd(EndKind kind) {
    if (kind == EndKind::MissionAborted) {
        StopListening();
    }
}

void ListeningObjective::OnReset() {
    StopListening();
    conditionMet = false;
}

void ListeningObjective::OnDestroy() {
    StopListening();
    MissionObjective::OnDestroy();
}

} // namespace sitework
