/*
 * Plays small missions of one or three stages and checks how a stage ends, what it pays and how
 * the mission moves on from it. Start writes the prefab, loads it and plays one frame; tests then
 * steer the scripted objectives through their targets or end them directly. A listener keeps every
 * stage change in order, so an outcome can be read even after the mission has gone on. The last
 * tests cover a refused definition, restoring from a saved record and the objects registered with
 * a mission.
 */
#include "foundation/events/event_channel_registry.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "missions/test_nodes.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// One stage whose two required objectives each pay 1000 and complete as far as the test sets them.
constexpr std::string_view kTwoTasks = R"(
Mission:
  data: {name: two_tasks, needsArea: false}
  stages: [Stage]
children:
  - name: Stage
    MissionStage: {data: {name: stage0}, topObjectives: [A, B]}
    children:
      - {name: A, ScriptedObjective: {data: {quantity: 1, unitPrice: 1000}}}
      - {name: B, ScriptedObjective: {data: {quantity: 1, unitPrice: 1000, useFixedXp: true, fixedXp: 50}}}
)";

/// Three stages of one objective each, which completes on its first frame.
constexpr std::string_view kThreeStages = R"(
Mission:
  data: {name: three_stages, needsArea: false}
  stages: [S0, S1, S2]
children:
  - name: S0
    MissionStage: {data: {name: stage0}, topObjectives: [A]}
    children: [{name: A, ScriptedObjective: {target: 1, data: {quantity: 1, unitPrice: 100}}}]
  - name: S1
    MissionStage: {data: {name: stage1}, topObjectives: [B]}
    children: [{name: B, ScriptedObjective: {target: 1, data: {quantity: 1, unitPrice: 100}}}]
  - name: S2
    MissionStage: {data: {name: stage2}, weight: 3, topObjectives: [C]}
    children: [{name: C, ScriptedObjective: {data: {quantity: 1, unitPrice: 100}}}]
)";

class MissionStageTest : public MissionTest {
protected:
    MissionStageTest() { EventChannelRegistry::StageStateChanged.Add(stageListener); }
    ~MissionStageTest() override { EventChannelRegistry::StageStateChanged.Remove(stageListener); }

    // The selection lists stage indices, and without one all stages are played. The frame played
    // at the end means callers get a mission whose first stage is already running.
    Ref<Mission> Start(std::string_view prefab, std::string_view name,
                       std::optional<std::vector<std::int32_t>> selection = std::nullopt) {
        WriteContent(fmt::format("missions/{}.prefab.yaml", name), prefab);
        const Ref<Mission> mission = LoadMission(fmt::format("missions/{}", name));
        mission->StartCoroutine(mission->CreateStartRoutine(std::move(selection)));
        PlayFrames(mission, 1);
        return mission;
    }

    // The index counts within the stage that is current at the time of the call, so the same index
    // gives a different objective once the mission has moved on.
    static Ref<ScriptedObjective> Task(const Ref<Mission>& mission, std::size_t index) {
        return mission->GetCurrentStage()->topObjectives.at(index).As<ScriptedObjective>();
    }

    /// The stages' state changes, as (stage name, new state).
    std::vector<std::pair<std::string, MissionStageState>> stageStates;
    EventChannel<StageStateChangedArgs>::Handler stageListener{[this](const StageStateChangedArgs& args) {
        stageStates.emplace_back(args.stage->GetName(), static_cast<MissionStageState>(args.newState));
    }};
};

TEST_F(MissionStageTest, AStageEndedAtOncePaysTheCeilingOfEachObjectivesShare) {
    const Ref<Mission> mission = Start(kTwoTasks, "two_tasks");
    Task(mission, 0)->target = 0.01f;
    Task(mission, 1)->target = 0.001f;
    // A target becomes the objective's completion only when a frame is played, so ending the stage
    // without this one would pay nothing.
    PlayFrames(mission, 1);
    const std::int32_t money = Profile().GetMoney();
    const std::int32_t experience = Profile().GetData().experience;

    mission->EndCurrentStage();
    PlayFrames(mission, 1);

    // The shares are 1000 x 0.01 = 10 and 1000 x 0.001 = 1.
    EXPECT_EQ(Profile().GetMoney(), money + 10 + 1);
    // 2% of 1000 at 0.01 is 0.2, and a fixed 50 at 0.001 is 0.05: each rounds up to 1.
    EXPECT_EQ(Profile().GetData().experience, experience + 2);
    // Neither share is above 1%, so the stage that was given up counts as failed, and is paid all the same.
    EXPECT_EQ(stageStates.back(), std::pair(std::string("stage0"), MissionStageState::Failed));
}

TEST_F(MissionStageTest, AbortingSplitsPartlyFromFailedAtOnePercent) {
    // The limit itself still counts as failed: a completion of 0.01 is not above one percent,
    // while 0.02 is.
    for (const auto& [completion, outcome] :
         {std::pair(0.02f, MissionStageState::PartlyCompleted), std::pair(0.01f, MissionStageState::Failed)}) {
        // Both rounds share one recorder, so the changes of the previous mission have to go first.
        stageStates.clear();
        const Ref<Mission> mission = Start(kTwoTasks, "two_tasks");
        Task(mission, 0)->target = completion;
        PlayFrames(mission, 1);
        mission->StartCoroutine(mission->CreateAbortRoutine(false, {}));
        PlayFrames(mission, 2);
        ASSERT_FALSE(stageStates.empty());
        EXPECT_EQ(stageStates.back().second, outcome) << completion;
    }
}

TEST_F(MissionStageTest, WhenAllRequiredAreOverClosedOnesDecideTheOutcome) {
    struct Case {
        bool firstCompleted;
        MissionStageState outcome;
    };
    // The second objective is cancelled in both cases. One completed objective beside it makes the
    // stage partly completed; with none it has failed.
    for (const Case& c : {Case{true, MissionStageState::PartlyCompleted}, Case{false, MissionStageState::Failed}}) {
        stageStates.clear();
        const Ref<Mission> mission = Start(kTwoTasks, "two_tasks");
        if (c.firstCompleted) {
            Task(mission, 0)->CompleteNow();
        } else {
            Task(mission, 0)->Stop(EndKind::ObjectiveCancelled);
        }
        Task(mission, 1)->Stop(EndKind::ObjectiveCancelled);
        PlayFrames(mission, 4);
        ASSERT_FALSE(stageStates.empty());
        EXPECT_EQ(stageStates.front().second, MissionStageState::Running);
        // The first change is the start to Running, so the stage's outcome is the second entry.
        EXPECT_EQ(stageStates[1].second, c.outcome);
    }
}

TEST_F(MissionStageTest, AStageThatEarnsNothingPaysNoExperience) {
    const Ref<Mission> mission = Start(kTwoTasks, "two_tasks");
    const std::int32_t experience = Profile().GetData().experience;
    const std::int32_t money = Profile().GetMoney();
    // No target was set, so both objectives stand at zero. That also cancels B's fixed 50
    // experience: a share of nothing is not rounded up to 1.
    mission->EndCurrentStage();
    PlayFrames(mission, 1);
    EXPECT_EQ(Profile().GetMoney(), money);
    EXPECT_EQ(Profile().GetData().experience, experience);
}

TEST_F(MissionStageTest, AnUnselectedStageIsEndedAtOnceAndLeftOutOfTheProgress) {
    const Ref<Mission> mission = Start(kThreeStages, "three_stages", std::vector<std::int32_t>{0, 2});
    // The first stage completes by itself and the middle one is not selected. The last has no
    // target set, so the mission waits there and the loop can stop on it.
    for (int frame = 0; frame < 20 && mission->GetCurrentStageIndex() < 2; ++frame) {
        PlayFrames(mission, 1);
    }
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 2);
    // A stage left out by the selection still gets an end state, Failed, which must not be taken
    // as a sign that it was played.
    EXPECT_EQ(mission->stages[1]->GetState(), MissionStageState::Failed);
    EXPECT_EQ(mission->stages[0]->GetState(), MissionStageState::Completed);
    // Stage 0 of weight 1 is done of the selected 1 + 3.
    EXPECT_FLOAT_EQ(mission->GetProgress(), 0.25f);
    Task(mission, 0)->CompleteNow();
    PlayFrames(mission, 6);
    EXPECT_FALSE(mission);
}

TEST_F(MissionStageTest, ADefinitionWithFewerRecordsThanNodesIsRefused) {
    WriteContent("missions/two_tasks.prefab.yaml", kTwoTasks);
    const std::shared_ptr<MissionData> definition = BakeDefinition("missions/two_tasks");
    // The stage's nodes are A and B, so one record is now missing and the two can no longer be
    // matched.
    definition->stages[0].objectives.pop_back();
    // The prefab is instantiated by hand here, so that the test itself can pass in the shortened
    // definition and see the answer of SetData.
    const Ref<Mission> mission = Instantiate(Resources::LoadPrefab("missions/two_tasks"))->GetComponent<Mission>();
    EXPECT_FALSE(mission->SetData(definition));
    EXPECT_EQ(TakeErrors().size(), 1u);
    // A refused definition must not be kept by the mission.
    EXPECT_NE(mission->GetData(), definition);
}

TEST_F(MissionStageTest, ARestoredMissionGoesOnAtItsSavedStage) {
    const Ref<Mission> first = Start(kThreeStages, "three_stages");
    for (int frame = 0; frame < 20 && first->GetCurrentStageIndex() < 2; ++frame) {
        PlayFrames(first, 1);
    }
    ASSERT_EQ(first->GetCurrentStageIndex(), 2);
    // Half done is a value that a freshly started objective would not have, so finding it later
    // proves that it came from the save.
    Task(first, 0)->target = 0.5f;
    PlayFrames(first, 2);
    // Record and progress are both taken before the abort, so the second mission is compared with
    // the moment of saving.
    const MissionProgressRecord saved = first->MakeState();
    const float progress = first->GetProgress();
    first->StartCoroutine(first->CreateAbortRoutine(true, {}));
    PlayFrames(first, 1);

    const Ref<Mission> second = Instantiate(Resources::LoadPrefab("missions/three_stages"))->GetComponent<Mission>();
    // The definition goes in before the restore routine starts, since the saved record names
    // stages and objectives but does not describe them.
    ASSERT_TRUE(second->SetData(BakeDefinition("missions/three_stages")));
    second->StartCoroutine(second->CreateRestoreRoutine(saved));
    // No frame is played in between: the whole restored state must be in place as soon as the
    // routine has been started.
    EXPECT_EQ(second->GetState(), MissionState::Running);
    EXPECT_EQ(second->GetCurrentStageIndex(), 2);
    EXPECT_EQ(second->stages[0]->GetState(), MissionStageState::Completed);
    EXPECT_EQ(second->stages[2]->GetState(), MissionStageState::Running);
    EXPECT_EQ(Task(second, 0)->GetState(), ObjectiveRunState::Active);
    EXPECT_FLOAT_EQ(Task(second, 0)->GetRawCompletion(), 0.5f);
    // This is the only call recorded, so the objective was taken up again from the save and not
    // activated afresh as well.
    EXPECT_EQ(Task(second, 0)->calls, std::vector<std::string>{"activate restored"});
    EXPECT_FLOAT_EQ(second->GetProgress(), progress);
}

TEST_F(MissionStageTest, RegisteredObjectsLiveAsLongAsTheirHolders) {
    const Ref<Mission> mission = Start(kTwoTasks, "two_tasks");
    GameObject& crate = GameObject::Create("Crate");
    // This reference turns false once the object is destroyed, which is how the end of the test
    // can tell.
    const Ref<GameObject> held = &crate;
    const std::string key = mission->AcquireObject(&crate);
    // Acquiring the object again gives the same key but adds a holder, so it takes two releases to
    // let it go.
    EXPECT_EQ(mission->AcquireObject(&crate), key);
    mission->ReleaseObject(&crate, false, true);
    EXPECT_TRUE(mission->IsObjectRegistered(&crate));
    EXPECT_EQ(mission->FindObject(key), Ref<GameObject>(&crate));
    // While it is registered, the object hangs below the mission in the transform tree.
    EXPECT_TRUE(crate.GetTransform().IsChildOf(mission->GetTransform()));
    mission->ReleaseObject(&crate, true, true);
    EXPECT_FALSE(mission->IsObjectRegistered(&crate));
    // The registration ends at once with the last release, but the object itself is only expected
    // to be gone a frame later.
    RunFrames(1);
    EXPECT_FALSE(held);
}

} // namespace
} // namespace sitework::test
