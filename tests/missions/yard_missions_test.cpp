#include "data/serializer/binary_serializer.h"
#include "foundation/events/event_channel_registry.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/work/ground_work_area.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_progress_record.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/ground_work_objective.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sitework::test {
namespace {

constexpr float kYard = 32.0f;
constexpr float kFrameSeconds = 1.0f / 30;

/// The yard's dig site, two flat tiles at the yard's height, and the two jobs played on it. The machines themselves
/// are not in the scene: the goals about them are met by hand, the ground work is done on the ground.
class YardMissionTest : public MissionTest {
protected:
    YardMissionTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("LocationManager: {}");
        RunFrames(3);
        TakeErrors();
        GroundTileManager::Table().slidingEnabled = false;
        GroundTileManager::Table().CreateTile(1, 2, 0, true, 1, false, kYard);
        GroundTileManager::Table().CreateTile(2, 2, 0, true, 1, false, kYard);
    }

    Ref<Mission> Start(std::string_view prefab) {
        const Ref<Mission> mission = LoadMission(prefab);
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        TakeWarnings();
        return mission;
    }

    /// The active objectives of the current stage, sub-objectives included.
    static std::vector<Ref<MissionObjective>> Active(const Ref<Mission>& mission) {
        std::vector<Ref<MissionObjective>> active;
        if (const Ref<MissionStage> stage = mission->GetCurrentStage()) {
            for (const Ref<MissionObjective>& objective : stage->GetAllObjectives()) {
                if (objective->GetState() == ObjectiveRunState::Active) {
                    active.push_back(objective);
                }
            }
        }
        return active;
    }

    /// Plays the stage: every goal about machines is met at once, every ground goal has `share` of its cells worked
    /// as its machine would work them; repeated until the stage changes or nothing is left to do.
    void PlayStage(const Ref<Mission>& mission, float share) {
        const std::int32_t stageIndex = mission->GetCurrentStageIndex();
        for (int round = 0; round < 10 && mission && mission->GetCurrentStageIndex() == stageIndex; ++round) {
            for (const Ref<MissionObjective>& objective : Active(mission)) {
                if (auto* ground = dynamic_cast<GroundWorkObjective*>(objective.Get())) {
                    Work(*ground, share);
                    // The ground's own updates run once a game is loaded; here the test runs them.
                    GroundTileManager::Table().Update(kFrameSeconds, false);
                } else {
                    objective->CompleteNow();
                }
            }
            PlayFrames(mission, 8);
        }
        TakeWarnings();
    }

    /// Works the first `share` of each tile's target cells to their targets, or marks them as rolled.
    static void Work(GroundWorkObjective& objective, float share) {
        for (const TileWorkEntry& entry : objective.tileWork) {
            ASSERT_NE(entry.tile, nullptr);
            GroundTile& top = entry.tile->GetTopTile();
            const std::size_t count = static_cast<std::size_t>(std::ceil(share * entry.targetCells.size()));
            for (std::size_t i = 0; i < count; ++i) {
                const std::int32_t cell = entry.targetCells[i];
                const std::int32_t col = cell % top.cellsX;
                const std::int32_t row = cell / top.cellsX;
                if (objective.GetWorkKind() == GroundWorkObjective::kSetFlag) {
                    top.SetCellFlags(col, row, static_cast<std::uint16_t>(objective.GetWorkParameter()), true);
                } else {
                    top.SetHeight(col, row, 1, true, entry.area->GetWorkTarget(col, row));
                }
            }
        }
    }

    static float HeightAt(float x, float z) { return GroundTileManager::Table().GetCellHeightAt({x, kYard, z}); }

    static std::size_t Listeners() {
        return EventChannelRegistry::MachineLocationChanged.Count() +
               EventChannelRegistry::MachineStateChanged.Count() + EventChannelRegistry::MachineLoadChanged.Count() +
               EventChannelRegistry::HookLoadChanged.Count() + EventChannelRegistry::GameplayAction.Count() +
               EventChannelRegistry::InterfaceEvent.Count() + EventChannelRegistry::NavigationTargetChanged.Count();
    }

    static std::size_t MarkerCount() {
        std::size_t count = 0;
        for (const Ref<GameObject>& root : RootObjects()) {
            count += root->GetComponentsInChildren<GroundMarkStrip>(true).size();
        }
        return count;
    }
};

TEST_F(YardMissionTest, ThePitIsDugIntoShapeAndPaid) {
    const std::int32_t moneyBefore = Profile().GetMoney();
    const Ref<Mission> mission = Start("missions/dig_pit");
    ASSERT_TRUE(mission);
    PlayStage(mission, 1.0f);

    ASSERT_TRUE(mission);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    EXPECT_GT(MarkerCount(), 0u);

    // Nine tenths dug is done: the end writes the whole pit to its depth and takes the plan off the ground.
    PlayStage(mission, 0.92f);
    PlayFrames(mission, 10);
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), moneyBefore + 150 + 250 + 100 + 3200 + 800);
    EXPECT_NEAR(HeightAt(36.7f, 61.2f), kYard - 0.4f, 1e-3f);
    EXPECT_NEAR(HeightAt(35.3f, 59.7f), kYard - 0.4f, 1e-3f);
    EXPECT_NEAR(HeightAt(39.0f, 62.0f), kYard, 1e-3f);
    EXPECT_TRUE(GroundTileManager::Table().GetRootByIndex(1, 2)->WorkAreas().empty());
    EXPECT_EQ(Listeners(), 0u);
    EXPECT_EQ(MarkerCount(), 0u);
}

TEST_F(YardMissionTest, ThePlotIsFilledGradedAndRolled) {
    const std::int32_t moneyBefore = Profile().GetMoney();
    const Ref<Mission> mission = Start("missions/level_plot");
    for (int stage = 0; stage < 3 && mission; ++stage) {
        PlayStage(mission, 0.95f);
    }
    PlayFrames(mission, 10);
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), moneyBefore + 150 + 1600 + 2000 + 150 + 1400);
    EXPECT_NEAR(HeightAt(61.0f, 58.0f), kYard + 0.1f, 1e-3f);
    const GroundTile* plot = GroundTileManager::Table().GetRootByIndex(2, 2);
    EXPECT_NE(plot->GetTopTile().GetCellFlags(60, 40) & kCellMarkGreen, 0);
    EXPECT_EQ(Listeners(), 0u);
    EXPECT_EQ(MarkerCount(), 0u);
}

TEST_F(YardMissionTest, AnAbortedJobLeavesNothingBehindAndCanBeTakenAgain) {
    for (const std::string_view prefab : {"missions/dig_pit", "missions/level_plot"}) {
        const Ref<Mission> mission = Start(prefab);
        PlayStage(mission, 1.0f);
        ASSERT_TRUE(mission) << prefab;
        EXPECT_GT(Listeners() + MarkerCount(), 0u) << prefab;
        // The manager stops updating a mission that it aborts.
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        RunFrames(10);
        EXPECT_FALSE(mission) << prefab;
        EXPECT_EQ(Listeners(), 0u) << prefab;
        EXPECT_EQ(MarkerCount(), 0u) << prefab;
        for (const auto& [x, z] : {std::pair{1, 2}, std::pair{2, 2}}) {
            EXPECT_TRUE(GroundTileManager::Table().GetRootByIndex(x, z)->WorkAreas().empty()) << prefab;
        }

        const Ref<Mission> again = Start(prefab);
        ASSERT_TRUE(again) << prefab;
        EXPECT_EQ(again->GetCurrentStageIndex(), 0) << prefab;
        EXPECT_FALSE(Active(again).empty()) << prefab;
        again->StartCoroutine(again->CreateAbortRoutine(true, {}));
        RunFrames(10);
    }
    TakeWarnings();
}

TEST_F(YardMissionTest, ALoadedJobResumesItsStageAndProgressWithoutPayingAgain) {
    const Ref<Mission> mission = Start("missions/dig_pit");
    PlayStage(mission, 1.0f);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    const Ref<GroundWorkObjective> dig = mission->FindNode("obj3", false).As<GroundWorkObjective>();
    ASSERT_TRUE(dig);
    Work(*dig, 0.5f);
    GroundTileManager::Table().Update(kFrameSeconds, false);
    PlayFrames(mission, 4);
    const float progress = dig->GetRawCompletion();
    EXPECT_GT(progress, 0.4f);
    EXPECT_LT(progress, 0.7f);
    const std::int32_t money = Profile().GetMoney();

    // Quit: the save holds the mission's state; the mission goes with the scene.
    const Bytes saved = BinarySerializer::ToBytes(mission->MakeState());
    Destroy(&mission->GetGameObject());
    PlayFrames({}, 2);

    const Ref<Mission> loaded = LoadMission("missions/dig_pit");
    loaded->StartCoroutine(loaded->CreateRestoreRoutine(BinarySerializer::Deserialize<MissionProgressRecord>(saved)));
    PlayFrames(loaded, 1);
    // The restored area is measured again, a slice a frame.
    for (int frame = 0; frame < 3; ++frame) {
        GroundTileManager::Table().Update(kFrameSeconds, false);
    }
    PlayFrames(loaded, 3);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCurrentStageIndex(), 1);
    const Ref<GroundWorkObjective> restored = loaded->FindNode("obj3", false).As<GroundWorkObjective>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetState(), ObjectiveRunState::Active);
    EXPECT_NEAR(restored->GetRawCompletion(), progress, 0.02f);
    EXPECT_EQ(Profile().GetMoney(), money);
    TakeWarnings();
}

} // namespace
} // namespace sitework::test
