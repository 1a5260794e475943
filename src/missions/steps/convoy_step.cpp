// A mission step that takes the town's convoy over and drives it from a phase for some seconds, as a scene of the
// mission's script; the convoy drives itself again once the step, its objective, its stage or the mission ends.
#include "missions/steps/convoy_step.h"

#include "audio/core/audio_manager.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "world/environment/environment_controller.h"
#include "world/environment/spline_convoy.h"

namespace sitework {

namespace {
Ref<SplineConvoy> TownConvoy() {
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    return environment ? environment->GetConvoy() : Ref<SplineConvoy>();
}
} // namespace

void ConvoyStep::DescribeFields(FieldTable<ConvoyStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("startPhase", &ConvoyStep::startPhase);
    fields.Add("duration", &ConvoyStep::duration);
}

Routine ConvoyStep::Execute() {
    const Ref<SplineConvoy> convoy = TownConvoy();
    if (!convoy) {
        co_return;
    }
    convoy->SetHidden(true);
    convoy->SetPhase(startPhase);
    AudioManager::MarkActivity();
    // Game time: while the game is paused the convoy stands and the step waits.
    while (elapsed < duration) {
        if (const Ref<SplineConvoy> driven = TownConvoy()) {
            driven->Step();
        }
        elapsed += Time::DeltaTime();
        co_await NextFrame();
    }
}

Routine ConvoyStep::StageEndRoutine(EndKind /*kind*/) {
    HandBack();
    co_return;
}

void ConvoyStep::HandBack() {
    if (const Ref<SplineConvoy> convoy = TownConvoy()) {
        convoy->SetHidden(false);
    }
}

SITEWORK_COMPONENT(ConvoyStep);

} // namespace sitework
