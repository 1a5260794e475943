// A mission step that sets the time of day, at once or by running the clock there, and can stop the day clock until the
// moment its restore mode names.
#include "missions/steps/time_of_day_step.h"

#include "engine_api/resources/field_table.h"
#include "world/environment/environment_controller.h"

namespace sitework {

void TimeOfDayStep::DescribeFields(FieldTable<TimeOfDayStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("instant", &TimeOfDayStep::instant);
    fields.Add("useExplicitTime", &TimeOfDayStep::useExplicitTime);
    fields.Add("preset", &TimeOfDayStep::preset);
    fields.Add("targetTime", &TimeOfDayStep::targetTime);
    fields.Add("stopClock", &TimeOfDayStep::stopClock);
    fields.Add("restoreMode", &TimeOfDayStep::restoreMode);
}

// Starts the clock only if this step's own stop is still in force, which `clockStopped` records.
// The end handlers can therefore call it one after another, and all but the first call return at
// once.
void TimeOfDayStep::RestartClock() {
    if (!clockStopped) {
        return;
    }
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        environment->SetClockRunning(true);
    }
    // Cleared even when there is no environment, so the stop counts as settled either way.
    clockStopped = false;
}

Routine TimeOfDayStep::Execute() {
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    if (!environment) {
        co_return;
    }
    if (useExplicitTime) {
        environment->MoveTimeOfDay(instant, targetTime);
    } else {
        environment->SetTimeOfDayPreset(preset, instant);
    }
    // `clockStopped` is set only when the clock was running. If something else had already stopped
    // it, this step leaves it stopped at its restore moment too.
    if (stopClock) {
        if (environment->IsClockRunning()) {
            environment->SetClockRunning(false);
            clockStopped = true;
        }
    } else if (!environment->IsClockRunning()) {
        environment->SetClockRunning(true);
        clockStopped = false;
    }
    environment->StartCoroutineTask();
}

void TimeOfDayStep::OnFinished() {
    if (stopClock && restoreMode == StepCloseMode::StepEnd) {
        RestartClock();
    }
}

void TimeOfDayStep::OnObjectiveEnd(EndKind /*kind*/) {
    if (stopClock && restoreMode == StepCloseMode::ObjectiveEnd) {
        RestartClock();
    }
}

Routine TimeOfDayStep::StageEndRoutine(EndKind /*kind*/) {
    // Each mode but MissionEnd, None included, has its clock running again by the end of the
    // stage.
    if (stopClock && restoreMode != StepCloseMode::MissionEnd) {
        RestartClock();
        co_await NextFrame();
    }
}

void TimeOfDayStep::OnMissionEnd(EndKind /*kind*/) {
    // No mode is checked here: a stop that outlived the earlier moments ends with the mission.
    if (stopClock) {
        RestartClock();
    }
}

Routine TimeOfDayStep::RestoreRoutine() {
    // Restoring repeats the whole step, so both the time of day and the clock's stop are applied
    // again.
    co_await Execute();
}

SITEWORK_COMPONENT(TimeOfDayStep);

} // namespace sitework
