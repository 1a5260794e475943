/*
 * Records how a mission calls its objectives and steps, so that a test can compare the order and
 * number of the calls. The objective appends one text for each activation, end and stop; the step
 * counts its runs and restores.
 */
#include "missions/test_nodes.h"

#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

namespace sitework::test {

void ScriptedObjective::DescribeFields(FieldTable<ScriptedObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("target", &ScriptedObjective::target);
    fields.Add("completeAtStart", &ScriptedObjective::completeAtStart);
}
SITEWORK_COMPONENT(ScriptedObjective);

// A null `savedState` is what marks a fresh start; the state's content is not read.
bool ScriptedObjective::OnActivate(const ObjectiveState* savedState) {
    calls.push_back(savedState ? "activate restored" : "activate");
    return completeAtStart;
}

void ScriptedObjective::OnEnd(EndKind kind) {
    // The kind is logged as its number, so a kind of value 1 reads "end 1".
    calls.push_back(fmt::format("end {}", static_cast<int>(kind)));
}

void ScriptedObjective::OnStop(EndKind kind) {
    calls.push_back(fmt::format("stop {}", static_cast<int>(kind)));
}

void RecordingStep::DescribeFields(FieldTable<RecordingStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("frames", &RecordingStep::frames);
}
SITEWORK_COMPONENT(RecordingStep);

Routine RecordingStep::Execute() {
    // Counted before the first wait, so a step cut short still counts as begun. With `frames` at 0
    // it ends without waiting.
    ++executions;
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
}

Routine RecordingStep::RestoreRoutine() {
    ++restores;
    co_return;
}

} // namespace sitework::test
