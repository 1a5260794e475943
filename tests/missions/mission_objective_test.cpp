/*
 * Drives objectives and their steps through a small prefab mission and checks the states, results
 * and recorded calls they leave behind. The fixture writes the prefab, loads it and starts the
 * mission's start routine, so a test body begins with the stage's top objectives already
 * activated. Tests find nodes by transform path, change public fields such as target or frames to
 * steer them, and then play frames, tick a step or run seconds. The second part does the same for
 * a group objective, with a prefab of its own.
 */
#include "foundation/events/event_channel_registry.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "missions/test_nodes.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A parent with a required and an optional sub-objective, and a second top objective complete at activation whose
/// start step does not run on an instant success.
constexpr std::string_view kTree = R"(
Mission:
  data: {name: tree, needsArea: false}
  stages: [Stage]
children:
  - name: Stage
    MissionStage: {data: {name: stage0}, topObjectives: [Parent, Instant]}
    children:
      - name: Parent
        ScriptedObjective: {target: 1, children: [Required, Optional], endSteps: [.]}
        RecordingStep: {frames: 2}
        children:
          - {name: Required, ScriptedObjective: {}}
          - {name: Optional, ScriptedObjective: {optional: 1}}
      - name: Instant
        ScriptedObjective: {completeAtStart: true, startSteps: [.]}
        RecordingStep: {instantSuccessMode: No}
)";

class MissionObjectiveTest : public MissionTest {
protected:
    // The listener joins before the mission starts, so changes made during activation are counted
    // as well. Tests must compare with a value they took beforehand, not with zero.
    MissionObjectiveTest() {
        EventChannelRegistry::ObjectiveStateChanged.Add(listener);
        WriteContent("missions/tree.prefab.yaml", kTree);
        mission = LoadMission("missions/tree");
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    }
    // The channel is static and the handler captures this, so the registration must not outlast
    // the fixture.
    ~MissionObjectiveTest() override { EventChannelRegistry::ObjectiveStateChanged.Remove(listener); }

    // Paths start at the mission's own transform. Nothing is checked on the way, so the path must
    // name an existing node that carries a ScriptedObjective.
    Ref<ScriptedObjective> Node(std::string_view path) const {
        return mission->GetTransform().Find(path)->GetGameObject().GetComponent<ScriptedObjective>();
    }
    // A step sits on the same node as its objective, which lists it as "." in its own steps, so
    // both helpers take the same paths.
    Ref<RecordingStep> Step(std::string_view path) const {
        return mission->GetTransform().Find(path)->GetGameObject().GetComponent<RecordingStep>();
    }

    Ref<Mission> mission;
    int changes = 0;
    EventChannel<ObjectiveStateChangedArgs>::Handler listener{[this](const ObjectiveStateChangedArgs&) { ++changes; }};
};

TEST_F(MissionObjectiveTest, AConditionHoldingAtActivationSucceedsAtOnceWithoutItsStartSteps) {
    // No frame has been played yet: completeAtStart lets the objective succeed within the start
    // routine itself. It stands at Ending, not Done, because closing it takes further frames.
    const Ref<ScriptedObjective> instant = Node("Stage0/Instant");
    EXPECT_EQ(instant->GetState(), ObjectiveRunState::Ending);
    EXPECT_EQ(instant->GetResult(), ObjectiveResult::Succeeded);
    EXPECT_EQ(Step("Stage0/Instant")->GetState(), StepState::Skipped);
    // A skipped step still gets its finish call, so finishes is 1 while executions stays 0.
    EXPECT_EQ(Step("Stage0/Instant")->finishes, 1);
    EXPECT_EQ(Step("Stage0/Instant")->executions, 0);
}

TEST_F(MissionObjectiveTest, EndStepsRunInTurnThenTheChildrenAndTheLeftoverOptionalIsCancelled) {
    const Ref<ScriptedObjective> parent = Node("Stage0/Parent");
    const Ref<RecordingStep> closing = Step("Stage0/Parent");
    PlayFrames(mission, 1); // the first frame only steps the (empty) list of start steps
    EXPECT_EQ(parent->GetState(), ObjectiveRunState::Active);
    PlayFrames(mission, 1);
    // The condition is met, and the same frame already starts the end step.
    EXPECT_EQ(parent->GetState(), ObjectiveRunState::Ending);
    EXPECT_EQ(closing->executions, 1);
    EXPECT_EQ(Node("Stage0/Parent/Required")->GetState(), ObjectiveRunState::Idle);
    // The end step lasts two frames, and the children are activated only after it; four frames
    // cover both.
    PlayFrames(mission, 4);
    EXPECT_EQ(closing->GetState(), StepState::Finished);
    EXPECT_EQ(Node("Stage0/Parent/Required")->GetState(), ObjectiveRunState::Active);
    EXPECT_EQ(Node("Stage0/Parent/Optional")->GetState(), ObjectiveRunState::Active);

    // Optional stops at 0.4 while Required reaches 1. The parent needs only the required child, so
    // it closes without waiting for the other.
    Node("Stage0/Parent/Optional")->target = 0.4f;
    Node("Stage0/Parent/Required")->target = 1;
    // The frame limit turns an objective that never ends into a failed check instead of a hang.
    for (int frame = 0; frame < 10 && parent->GetState() != ObjectiveRunState::Done; ++frame) {
        PlayFrames(mission, 1);
    }
    EXPECT_EQ(Node("Stage0/Parent/Required")->GetState(), ObjectiveRunState::Done);
    EXPECT_EQ(Node("Stage0/Parent/Optional")->GetState(), ObjectiveRunState::Closed);
    // The leftover child was at 0.4 when it was closed: the result keeps that as Partial, while
    // its completion now reads 1.
    EXPECT_EQ(Node("Stage0/Parent/Optional")->GetResult(), ObjectiveResult::Partial);
    EXPECT_EQ(Node("Stage0/Parent/Optional")->GetCompletion(), 1.0f);
    EXPECT_EQ(parent->GetState(), ObjectiveRunState::Done);
}

TEST_F(MissionObjectiveTest, StoppingRunsOnEndOnlyForACancelAndResetIsSilent) {
    const Ref<ScriptedObjective> required = Node("Stage0/Parent/Required");
    const Ref<ScriptedObjective> optional = Node("Stage0/Parent/Optional");
    required->Stop(EndKind::ObjectiveCancelled); // before it was ever activated
    EXPECT_EQ(required->GetResult(), ObjectiveResult::Failed);
    // The number in a recorded call is the end kind: 5 for ObjectiveCancelled here, 1 for
    // MissionAborted below. A cancel gives "end" and then "stop", an abort gives "stop" alone.
    EXPECT_EQ(required->calls, (std::vector<std::string>{"end 5", "stop 5"}));

    optional->Activate(Node("Stage0/Parent"), nullptr);
    optional->Stop(EndKind::MissionAborted);
    EXPECT_EQ(optional->GetResult(), ObjectiveResult::None);
    EXPECT_EQ(optional->calls, (std::vector<std::string>{"activate", "stop 1"}));

    const int before = changes;
    required->Reset();
    EXPECT_EQ(required->GetState(), ObjectiveRunState::Idle);
    EXPECT_EQ(changes, before);
}

TEST_F(MissionObjectiveTest, AnOptionalObjectiveNeverMovesTheStageProgress) {
    const Ref<ScriptedObjective> optional = Node("Stage0/Parent/Optional");
    const Ref<MissionStage> stage = mission->GetCurrentStage();
    // With the exclusion mode at No, being optional is the one reason left for the sum to stay
    // put.
    optional->progressExclusionMode = OptionMode::No;
    const float before = stage->GetProgressSum();
    optional->SetCompletion(0.7f);
    EXPECT_EQ(stage->GetProgressSum(), before);

    const Ref<ScriptedObjective> required = Node("Stage0/Parent/Required");
    required->progressExclusionMode = OptionMode::Yes;
    required->SetCompletion(0.5f);
    EXPECT_EQ(stage->GetProgressSum(), before);
    required->progressExclusionMode = OptionMode::No;
    required->SetCompletion(0.9f);
    // Only the rise from 0.5 to 0.9 is added. The 0.5 reached while the objective was excluded is
    // not made up for later.
    EXPECT_FLOAT_EQ(stage->GetProgressSum(), before + 0.4f);
}

TEST_F(MissionObjectiveTest, AStepLaunchedByAnotherKindOnlyTakesItsParentAndACancelRunsItAtOnce) {
    const Ref<RecordingStep> step = Step("Stage0/Parent");
    step->Launch(Node("Stage0/Parent/Required"), EndKind::AllRequiredOver);
    // The launch changes the parent but does not start the step, which stays Pending.
    EXPECT_EQ(step->GetState(), StepState::Pending);
    EXPECT_EQ(step->GetParentObjective(), Node("Stage0/Parent/Required"));

    step->cancelMode = OptionMode::No;
    step->Launch(Node("Stage0/Parent"), EndKind::ObjectiveCancelled);
    EXPECT_EQ(step->GetState(), StepState::Skipped);

    step->Reset();
    step->cancelMode = OptionMode::Default;
    // No frame is played after this call, although the step is set to last two: on a cancel it
    // runs to its end inside End. One execution in total also shows that neither launch above ran
    // it.
    Node("Stage0/Parent")->End(EndKind::ObjectiveCancelled);
    EXPECT_EQ(step->GetState(), StepState::Finished);
    EXPECT_EQ(step->executions, 1);
}

TEST_F(MissionObjectiveTest, AStepWaitsItsDelayAfterItsRoutineInRealTime) {
    const Ref<RecordingStep> step = Step("Stage0/Parent");
    step->delayAfter = 2;
    step->frames = 0;
    step->Launch(Node("Stage0/Parent"), EndKind::Success);
    step->Tick(); // starts the routine, which ends at once
    step->Tick(); // sees it ended
    EXPECT_EQ(step->GetState(), StepState::Running);
    // One second is short of the delay of 2; with the next 1.1 the wait comes to 2.1 and is over.
    RunSeconds(1);
    step->Tick();
    EXPECT_EQ(step->GetState(), StepState::Running);
    RunSeconds(1.1);
    step->Tick();
    EXPECT_EQ(step->GetState(), StepState::Finished);
}

} // namespace
} // namespace sitework::test

namespace sitework::test {
namespace {

using GroupObjectiveTest = MissionTest;

TEST_F(GroupObjectiveTest, AGroupCompletesOnlyOnceItsStartStepsHaveRun) {
    WriteContent("missions/group.prefab.yaml", R"(
Mission:
  data: {name: group, needsArea: false}
  stages: [Stage]
children:
  - name: Stage
    MissionStage: {data: {name: stage0}, topObjectives: [Group]}
    children:
      - name: Group
        GroupObjective: {groupLabel: first, startSteps: [.], children: [Task]}
        RecordingStep: {frames: 3}
        children: [{name: Task, PlaceholderObjective: {}}]
)");
    const Ref<Mission> mission = LoadMission("missions/group");
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    const Ref<MissionObjective> group = mission->GetCurrentStage()->topObjectives[0];
    // The start step lasts three frames, so the group must still be Active here, whatever its
    // child does.
    PlayFrames(mission, 3);
    EXPECT_EQ(group->GetState(), ObjectiveRunState::Active);
    EXPECT_FALSE(group->IsListed());
    // The loop leaves at the first change of state, so the check below sees Ending before the
    // group can move on to a later state.
    for (int frame = 0; frame < 6 && group->GetState() == ObjectiveRunState::Active; ++frame) {
        PlayFrames(mission, 1);
    }
    EXPECT_EQ(group->GetState(), ObjectiveRunState::Ending);
    EXPECT_EQ(group->GetResult(), ObjectiveResult::Succeeded);
}

} // namespace
} // namespace sitework::test
