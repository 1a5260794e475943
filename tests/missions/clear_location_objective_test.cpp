/*
 * Runs a clear-location objective inside a small two-stage mission and checks when it counts as
 * done, how its completion moves, what its text lists and what is left after an abort. Each test
 * first puts machines or cargo in place, then starts the mission with its own settings, because
 * the objective takes its start count from what it finds there. Further changes go through the
 * depot or the mission, and frames must be played before the objective's state is read again.
 */
#include "data/localization/value_text_formatter.h"
#include "machines/core/machine_record.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/objectives/clear_location_objective.h"
#include "missions/runtime/mission_stage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The objective's settings in `{0}`, then a stage that only waits.
constexpr std::string_view kClearMission = R"(name: Clear
Mission:
  data: {{name: test_clear, needsArea: false, evoStages: [1]}}
  stages: [Stage0, Stage1]
children:
  - name: Stage0
    MissionStage: {{data: {{name: stage0}}, topObjectives: [Clear]}}
    children:
      - name: Clear
        ClearLocationObjective: {{data: {{name: obj_clear, quantity: 1, unitPrice: 100}}, {0}}}
  - name: Stage1
    MissionStage: {{data: {{name: stage1}}, topObjectives: [Wait]}}
    children:
      - name: Wait
        PlaceholderObjective: {{data: {{name: obj_wait}}}}
)";

class ClearLocationObjectiveTest : public CargoMissionTest {
protected:
    ClearLocationObjectiveTest() {
        for (std::int32_t id = 1; id <= 3; ++id) {
            // The reference stays valid as more records are added, since a deque doesn't move its
            // elements when it grows at the end.
            MachineRecord& record = records.emplace_back();
            record.id = id;
            record.state = MachineRecord::kInUse;
        }
        depot = locations->FindLocation("TownDepot");
    }

    // The settings are bare `key: value` pairs without braces: they land inside the objective's
    // own map, where the template's doubled braces have become single ones. Each call writes the
    // same prefab path again, and the frames played let the start routine reach the first stage
    // before a test looks at it.
    Ref<Mission> Start(std::string_view settings) {
        WriteContent("missions/test_clear.prefab.yaml", fmt::format(kClearMission, settings));
        const Ref<Mission> mission = LoadMission("missions/test_clear");
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        return mission;
    }

    static Ref<ClearLocationObjective> Objective(const Ref<Mission>& mission) {
        return mission->stages[0]->GetAllObjectives().front().As<ClearLocationObjective>();
    }

    std::deque<MachineRecord> records;
    Ref<Location> depot;
};

TEST_F(ClearLocationObjectiveTest, NothingToClearIsDoneAtActivation) {
    depot->EnterMachine(records[0]);
    for (const std::string_view settings :
         {"zoneKind: 1, locationName: TownDepot, clearMachines: false, clearCargo: false",
          "zoneKind: 1, locationName: TownDepot, clearMachines: false, clearCargo: true"}) {
        const Ref<Mission> mission = Start(settings);
        EXPECT_EQ(Objective(mission)->GetState(), ObjectiveRunState::Done) << settings;
        // The next pass loads a mission from the same path, so this one goes first, with a frame
        // for its removal.
        Destroy(&mission->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(ClearLocationObjectiveTest, MachinesLeavingRaiseTheCompletionAndOneComingBackLowersIt) {
    depot->EnterMachine(records[0]);
    depot->EnterMachine(records[1]);
    const Ref<Mission> mission = Start("zoneKind: 1, locationName: TownDepot");
    const Ref<ClearLocationObjective> clear = Objective(mission);
    ASSERT_EQ(clear->GetState(), ObjectiveRunState::Active);

    depot->ExitMachine(records[0]);
    PlayFrames(mission, 1);
    // One of the two machines is gone: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(clear->GetRawCompletion(), 0.5f);
    depot->EnterMachine(records[0]);
    depot->EnterMachine(records[2]); // more than at the start: the start count grows with them
    PlayFrames(mission, 1);
    EXPECT_FLOAT_EQ(clear->GetRawCompletion(), 0.0f);
    // Two at the start, then all three inside at once; none of the three is cleared, hence the
    // completion of 0 above.
    EXPECT_EQ(clear->GetStartCount(), 3);

    for (MachineRecord& record : records) {
        depot->ExitMachine(record);
    }
    PlayFrames(mission, 6);
    EXPECT_EQ(clear->GetState(), ObjectiveRunState::Done);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
}

TEST_F(ClearLocationObjectiveTest, ItsTaskListsTheMachinesInTheWayByTheirNames) {
    records[0].modelName = "LowLoader";
    records[1].modelName = "Loader";
    depot->EnterMachine(records[0]);
    depot->EnterMachine(records[1]);
    const Ref<Mission> mission = Start("zoneKind: 1, locationName: TownDepot");
    const std::string text = Objective(mission)->GetDefaultText();
    EXPECT_NE(text.find(ValueTextFormatter::EnumLabel("LowLoader")), std::string::npos) << text;
    EXPECT_NE(text.find(ValueTextFormatter::EnumLabel("Loader")), std::string::npos) << text;
    // The literal pins the wording itself; the checks above take theirs from the formatter and
    // would follow it if it changed.
    EXPECT_NE(text.find("low-loader"), std::string::npos) << text;
}

TEST_F(ClearLocationObjectiveTest, AZoneOfPointsGoesWithTheObjectiveWhenTheMissionIsAborted) {
    // Both counts are taken before the mission exists, so that the end of the test can compare
    // against them.
    const std::size_t quiet = locations->GetQuietLocations().Count();
    const std::size_t listeners = ListenerCount();
    // A pallet lies in the zone, so that the objective waits.
    cargo->CreateInstance("BlockPallet", {}, {}, {}, {-80, 32, -55}, Quaternion::Identity(), 0);
    // The pallet at x -80, z -55 lies inside this triangle: at that x it spans z from -75 to about
    // -49.3.
    const Ref<Mission> mission = Start("zoneKind: 2, pointsWorld: true, clearMachines: false, clearCargo: true, "
                                       "zonePoints: [[-140, 32, -75], [-70, 32, -75], [-70, 32, -45]]");
    const Ref<ClearLocationObjective> clear = Objective(mission);
    ASSERT_EQ(clear->GetState(), ObjectiveRunState::Active);
    ASSERT_TRUE(clear->GetArea());
    EXPECT_EQ(locations->GetQuietLocations().Count(), quiet + 1);

    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    // The reference turns false once the mission's object is destroyed, which ends the wait.
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission);
    EXPECT_EQ(locations->GetQuietLocations().Count(), quiet);
    EXPECT_EQ(ListenerCount(), listeners);
}

} // namespace
} // namespace sitework::test
