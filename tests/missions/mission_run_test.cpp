/*
 * Takes the practice mission through its whole life in one test: start, a save midway, completion,
 * payment and removal. Listeners on the state channel and the autosave request record what the
 * mission reports on the way. The saved state is sent through the binary format and checked before
 * the task is completed, because the mission no longer exists afterwards.
 */
#include "data/serializer/binary_serializer.h"
#include "foundation/events/event_channel_registry.h"
#include "missions/data/mission_manager.h"
#include "missions/data/mission_progress_record.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using MissionRunTest = MissionTest;

TEST_F(MissionRunTest, PracticeYardStartsSavesAndPaysWhenItsTaskIsDone) {
    std::vector<std::pair<int, int>> missionStates;
    const EventChannel<MissionStateChangedArgs>::Handler listener(
        [&](const MissionStateChangedArgs& args) { missionStates.emplace_back(args.previousState, args.newState); });
    EventChannelRegistry::MissionStateChanged.Add(listener);
    int autosaves = 0;
    *MissionManager::autoSaveRequest = Action([&autosaves] { ++autosaves; });

    const Ref<Mission> mission = LoadMission("missions/practice_yard");
    mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
    PlayFrames(mission, 2);
    ASSERT_EQ(mission->GetState(), MissionState::Running);
    const Ref<MissionStage> stage = mission->GetCurrentStage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->GetState(), MissionStageState::Running);

    // The save holds the mission at its first stage with the waiting task, and reads back the same.
    const MissionProgressRecord saved =
        BinarySerializer::Deserialize<MissionProgressRecord>(BinarySerializer::ToBytes(mission->MakeState()));
    EXPECT_TRUE(saved.hasMission);
    EXPECT_EQ(saved.missionName, "practice_yard");
    EXPECT_EQ(saved.currentStageIndex, 0);
    // The mission was started without a selection, which selects all its stages, here the only
    // one.
    EXPECT_EQ(saved.selectedStageNames, std::vector<std::string>{"stage0"});
    const StageProgressRecord* stageRecord = saved.stageRecords.Find("stage0");
    ASSERT_NE(stageRecord, nullptr);
    EXPECT_EQ(stageRecord->stageState, MissionStageState::Running);
    // An ASSERT, because the next line dereferences the result of Find for this key.
    ASSERT_TRUE(stageRecord->objectiveStates.Contains("obj0"));
    EXPECT_EQ((*stageRecord->objectiveStates.Find("obj0"))->state, ObjectiveRunState::Active);

    const std::int32_t moneyBefore = Profile().GetMoney();
    stage->GetAllObjectives().front()->CompleteNow();
    // These frames let the stage close and the mission pay and be destroyed, so neither of the two
    // may be dereferenced from here on.
    PlayFrames(mission, 6);

    EXPECT_FALSE(mission); // destroyed once over
    EXPECT_EQ(Profile().GetMoney(), moneyBefore + 500);
    EXPECT_TRUE(Profile().GetStatistics().HasCompletedMission("practice_yard"));
    // Each pair is the old and the new state: the start leads from 1 to 2, which is Running, and
    // the end from 2 to 3. Destroying the mission reports no further change.
    EXPECT_EQ(missionStates, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_GE(autosaves, 2); // the stage's end and the mission's
    // The handler writes to a local list, so it leaves the static channel before that list goes
    // out of scope.
    EventChannelRegistry::MissionStateChanged.Remove(listener);
}

} // namespace
} // namespace sitework::test
