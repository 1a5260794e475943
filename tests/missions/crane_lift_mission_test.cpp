#include "data/config/game_flags.h"
#include "engine_api/canvas/text.h"
#include "foundation/events/site_events.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/data/mission_progress_record.h"
#include "missions/delivery/cargo_piece.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/objectives/hook_load_objective.h"
#include "missions/runtime/mission_stage.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

constexpr std::string_view kMission = "missions/crane_lift";
constexpr std::int32_t kCrane = 8;
const std::vector<std::string> kPipes{"crane_lift_pipes_1", "crane_lift_pipes_2"};
/// Every goal of the job: the crane taken and set up, the hooking, both spots and the stowing.
constexpr std::int32_t kJobPay = 150 + 250 + 300 + 2 * 1500 + 300;

/// The crane job with the crane truck's fleet record, so that the hook channel names a machine of the fleet. The
/// truck itself is not in the scene: the goals about driving and switching it are met by hand, the pipes go over
/// as the crane's hook reports them and its load lands in the spots.
class CraneLiftMissionTest : public CargoMissionTest {
protected:
    CraneLiftMissionTest() {
        Spawn("FleetManager: {records: [{id: 8, machineType: 8, modelName: Crane, kindFlags: 1, "
              "features: [{id: 2, level: 1}, {id: 4, level: 1}]}]}");
        RunFrames(2);
        quietBefore = locations->GetQuietLocations().Count();
    }

    Ref<Mission> Start() {
        listenersBefore = ListenerCount();
        const Ref<Mission> mission = LoadMission(kMission);
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        return mission;
    }

    /// Meets every active goal of the stage by hand until the mission is past it.
    void FinishStage(const Ref<Mission>& mission) {
        const std::int32_t stage = mission->GetCurrentStageIndex();
        PlayUntil(mission, [&] {
            if (!mission || mission->GetCurrentStageIndex() != stage) {
                return true;
            }
            for (const Ref<MissionObjective>& objective : mission->GetCurrentStage()->GetAllObjectives()) {
                if (objective->GetState() == ObjectiveRunState::Active) {
                    objective->CompleteNow();
                }
            }
            return false;
        });
    }

    /// The task that the dialog tells, without its markup.
    static std::string Told() {
        const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
        return dialog->IsOpen() ? std::regex_replace(dialog->bodyText->GetText(), std::regex("<[^>]*>"), "")
                                : std::string("(nothing)");
    }

    static Ref<DeliverCargoObjective> Spots(const Ref<Mission>& mission) {
        return mission->FindNode("obj_set_down", false).As<DeliverCargoObjective>();
    }

    /// The crane's hook takes the bundle: the piece is on the hook and the channel says so, as the hook says it.
    void Hook(const std::string& id, bool hooked) {
        cargo->FindPiece(id)->SetHooked(hooked);
        EventChannelRegistry::HookLoadChanged.Raise(cargo, HookLoadChangedArgs(hooked, id, "PipeBundle", kCrane));
        RunFrames(1);
    }

    /// Lifted over the spot, let down into it and let go.
    void SetDown(const Ref<Mission>& mission, const std::string& id, const Vector3& spot) {
        Hook(id, true);
        MovePiece(id, spot + Vector3(0, 0.3f, 0));
        PlayFrames(mission, 2);
        Hook(id, false);
        PlayFrames(mission, 2);
    }

    void ExpectNothingLeft() {
        EXPECT_EQ(cargo->PieceCount(), 0u) << "no bundle is left in the yard";
        EXPECT_EQ(ListenerCount(), listenersBefore);
        EXPECT_EQ(EventChannelRegistry::MachineStateChanged.Count(), 0u);
        EXPECT_EQ(locations->GetQuietLocations().Count(), quietBefore);
        EXPECT_FALSE(GameObject::Find("Crane Lift")) << "nor the mission's objects, spots or copies";
    }

    /// Both bundles lie where they were set down, each on its own spot, until the job is over.
    void ExpectPipesOnTheirSpots(DeliverCargoObjective& spots) const {
        const std::vector<Ref<GameObject>>& placed = spots.GetPlacedObjects();
        ASSERT_EQ(placed.size(), 2u);
        for (const Vector3& spot : kSpots) {
            EXPECT_EQ(std::ranges::count_if(
                          placed,
                          [&](const Ref<GameObject>& copy) { return copy && copy->GetTransform().Position() == spot; }),
                      1)
                << spot.x << " " << spot.z;
        }
    }

    const Vector3 kSpots[2] = {{68.7f, 32, 68.5f}, {68.7f, 32, 72.5f}};
    std::size_t listenersBefore = 0;
    std::size_t quietBefore = 0;
};

TEST_F(CraneLiftMissionTest, ThePipesGoOverOntoTheirSpotsAndTheJobPaysOnceTheCraneIsStowed) {
    const std::int32_t before = Profile().GetMoney();
    const Ref<Mission> mission = Start();
    ASSERT_EQ(mission->GetState(), MissionState::Running);
    EXPECT_TRUE(cargo->GetPiecesByTag("crane_lift").empty()) << "the pipes come with the lifting";
    FinishStage(mission);
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    PlayFrames(mission, 3);
    ASSERT_EQ(cargo->GetPiecesByTag("crane_lift").size(), 2u);

    // Another machine's hook, or another load, does not count; the crane's hook on a bundle does.
    const Ref<HookLoadObjective> hook = mission->FindNode("obj_hook_pipes", false).As<HookLoadObjective>();
    ASSERT_TRUE(hook);
    EventChannelRegistry::HookLoadChanged.Raise(cargo, HookLoadChangedArgs(true, "x", "BlockPallet", kCrane));
    EventChannelRegistry::HookLoadChanged.Raise(cargo, HookLoadChangedArgs(true, kPipes[0], "PipeBundle", 3));
    EXPECT_FALSE(hook->IsConditionMet());
    Hook(kPipes[0], true);
    EXPECT_TRUE(hook->IsConditionMet());
    const Ref<DeliverCargoObjective> spots = Spots(mission);
    ASSERT_TRUE(spots);
    PlayUntil(mission, [&] { return !spots->GetDropTargets().empty(); }, 10);
    EXPECT_EQ(spots->GetDropTargets().size(), 2u) << "a ghost on each spot";

    SetDown(mission, kPipes[0], kSpots[0]);
    EXPECT_FLOAT_EQ(spots->GetRawCompletion(), 0.5f);
    EXPECT_FALSE(cargo->FindPiece(kPipes[0])) << "a bundle let go in its spot is put exactly there";
    ASSERT_EQ(spots->GetPlacedObjects().size(), 1u);
    EXPECT_TRUE(spots->GetPlacedObjects()[0]->GetTransform().Position() == kSpots[0]);

    SetDown(mission, kPipes[1], kSpots[1]);
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 2; });
    ASSERT_EQ(mission->GetCurrentStageIndex(), 2);
    PlayFrames(mission, 3);
    ExpectPipesOnTheirSpots(*Spots(mission));
    FinishStage(mission);
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), before + kJobPay);
    ExpectNothingLeft();
    TakeErrors(); // the truck of the record is not in this scene
    TakeWarnings();
}

TEST_F(CraneLiftMissionTest, QuitWhileTheCraneIsStowedThePipesComeBackOnTheirSpots) {
    const std::int32_t before = Profile().GetMoney();
    Ref<Mission> mission = Start();
    FinishStage(mission);
    PlayFrames(mission, 3);
    SetDown(mission, kPipes[0], kSpots[0]);
    SetDown(mission, kPipes[1], kSpots[1]);
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 2; });
    ASSERT_EQ(mission->GetCurrentStageIndex(), 2);
    const std::int32_t paid = Profile().GetMoney();
    EXPECT_EQ(paid, before + kJobPay - 300) << "all but the stowing is paid";

    const MissionProgressRecord saved = Quit(mission);
    mission = LoadSavedMission(kMission);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 4);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 2);
    EXPECT_EQ(Profile().GetMoney(), paid) << "nothing is paid or charged again";
    EXPECT_EQ(cargo->PieceCount(), 0u) << "no bundle is made again to lift";
    ExpectPipesOnTheirSpots(*Spots(mission));

    FinishStage(mission);
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_EQ(Profile().GetMoney(), before + kJobPay);
    ExpectNothingLeft();
    TakeErrors();
    TakeWarnings();
}

TEST_F(CraneLiftMissionTest, EachStageTellsItsFirstTaskAsItStartsAndAgainOnceTheJobIsLoaded) {
    const auto close = [this](const Ref<Mission>& mission) {
        PopupManager::Instance()->dialogView->OnConfirmClicked();
        PlayFrames(mission, 3);
    };
    // The crane truck is not in this scene, so nothing is told until its record is taken; then the set-up is.
    Ref<Mission> mission = Start();
    EXPECT_EQ(Told(), "(nothing)");
    FinishStage(mission);
    PlayFrames(mission, 3);
    EXPECT_NE(Told().find("to Working."), std::string::npos) << Told();
    close(mission);
    EXPECT_NE(Told().find("onto the crane of"), std::string::npos) << Told();
    close(mission);
    EXPECT_EQ(Told(), "(nothing)");

    const MissionProgressRecord saved = Quit(mission);
    mission = LoadSavedMission(kMission);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 4);
    ASSERT_TRUE(mission);
    EXPECT_NE(Told().find("onto the crane of"), std::string::npos) << "the running task, told again: " << Told();
    close(mission);
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    PlayUntil(mission, [&] { return !mission; });
    ExpectNothingLeft();
    TakeErrors();
    TakeWarnings();
}

// A job starts and a saved one is restored behind the loading screen: the task is told once the screen has lifted.
TEST_F(CraneLiftMissionTest, ATaskToldBehindTheLoadingScreenOpensOnceTheScreenHasLifted) {
    Ref<Mission> mission = Start();
    GameFlags::SetBusy(true);
    FinishStage(mission);
    PlayFrames(mission, 5);
    EXPECT_EQ(Told(), "(nothing)") << "opened under the loading screen";
    GameFlags::SetBusy(false);
    PlayFrames(mission, 3);
    // The set-up was met meanwhile: only the task at hand is told.
    EXPECT_NE(Told().find("onto the crane of"), std::string::npos) << Told();
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    PlayFrames(mission, 3);
    ASSERT_EQ(Told(), "(nothing)");

    const MissionProgressRecord saved = Quit(mission);
    GameFlags::SetBusy(true);
    mission = LoadSavedMission(kMission);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 5);
    ASSERT_TRUE(mission);
    EXPECT_EQ(Told(), "(nothing)") << "opened under the loading screen";
    GameFlags::SetBusy(false);
    PlayFrames(mission, 3);
    EXPECT_NE(Told().find("onto the crane of"), std::string::npos) << Told();
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    PlayUntil(mission, [&] { return !mission; });
    ExpectNothingLeft();
    TakeErrors();
    TakeWarnings();
}

TEST_F(CraneLiftMissionTest, AbortedWhileLiftingItLeavesNothingBehindAndCanBeTakenAgain) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Ref<Mission> mission = Start();
        FinishStage(mission);
        PlayFrames(mission, 3);
        Hook(kPipes[0], true);
        PlayUntil(mission, [&] { return !Spots(mission)->GetDropTargets().empty(); }, 10);
        SetDown(mission, kPipes[0], kSpots[0]);
        ASSERT_FLOAT_EQ(Spots(mission)->GetRawCompletion(), 0.5f) << attempt;
        Hook(kPipes[1], true); // one still hangs on the hook
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        PlayUntil(mission, [&] { return !mission; });
        RunFrames(1);
        EXPECT_FALSE(mission) << attempt;
        ExpectNothingLeft();
    }
    TakeErrors();
    TakeWarnings();
}

TEST_F(CraneLiftMissionTest, QuitWithOneBundleSetDownItComesBackAtTheSameCountAndPaysOnce) {
    const std::int32_t before = Profile().GetMoney();
    Ref<Mission> mission = Start();
    FinishStage(mission);
    PlayFrames(mission, 3);
    Hook(kPipes[0], true);
    PlayUntil(mission, [&] { return !Spots(mission)->GetDropTargets().empty(); }, 10);
    SetDown(mission, kPipes[0], kSpots[0]);
    ASSERT_FLOAT_EQ(Spots(mission)->GetRawCompletion(), 0.5f);
    const std::int32_t paid = Profile().GetMoney();
    EXPECT_EQ(paid, before + 150 + 250) << "the set-up stage is paid";

    const MissionProgressRecord saved = Quit(mission);
    EXPECT_EQ(ListenerCount(), listenersBefore);

    mission = LoadSavedMission(kMission);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 4);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
    EXPECT_EQ(Profile().GetMoney(), paid) << "nothing is paid or charged again";
    EXPECT_EQ(cargo->PieceCount(), 1u) << "the bundle still to lift, and no new ones";
    const Ref<DeliverCargoObjective> spots = Spots(mission);
    ASSERT_TRUE(spots);
    EXPECT_FLOAT_EQ(spots->GetRawCompletion(), 0.5f);
    EXPECT_EQ(spots->GetDropTargets().size(), 1u);
    EXPECT_EQ(spots->GetPlacedObjects().size(), 1u);

    SetDown(mission, kPipes[1], kSpots[1]);
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 2; });
    FinishStage(mission);
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), before + kJobPay);
    TakeErrors();
    TakeWarnings();
}

} // namespace
} // namespace sitework::test
