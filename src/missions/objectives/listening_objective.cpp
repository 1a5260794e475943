#include "missions/objectives/listening_objective.h"

namespace sitework {

void ListeningObjective::StopListening() {
    if (!listening) {
        return;
    }
    Unsubscribe();
    listening = false;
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
