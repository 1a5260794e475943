// Paces a stage: completes a number of seconds of unscaled time after it was first evaluated, so time spent paused
// counts, but the count only starts once the objective is updated.
#include "missions/objectives/timer_objective.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

namespace sitework {

void TimerObjective::DescribeFields(FieldTable<TimerObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("durationSeconds", &TimerObjective::durationSeconds);
}

float TimerObjective::EvaluateCompletion() {
    // The unscaled clock runs on while the game is paused, and repeats itself in a replay.
    const float now = Time::UnscaledTime();
    if (startTime == 0) {
        startTime = now;
        return 0;
    }
    return now > startTime + static_cast<float>(durationSeconds) ? 1.0f : 0.0f;
}

void TimerObjective::OnReset() {
    startTime = 0;
}

SITEWORK_COMPONENT(TimerObjective);

} // namespace sitework
