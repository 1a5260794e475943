#include "engine_api/canvas/text.h"
#include "foundation/events/site_events.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/data/mission_progress_record.h"
#include "missions/delivery/cargo_piece.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/runtime/mission_stage.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

namespace sitework::test {
namespace {

/// Five spots for pallets in the depot, then a stage that only waits; `{0}` is the cleanup mode.
constexpr std::string_view kSpotsMission = R"(name: Spots
Mission:
  data: {{name: test_spots, needsArea: false, evoStages: [1]}}
  stages: [Stage0, Stage1]
children:
  - name: Stage0
    MissionStage: {{data: {{name: stage0}}, topObjectives: [Spots]}}
    children:
      - name: Spots
        DeliverCargoObjective:
          data: {{name: obj_spots, quantity: 5, unitPrice: 100}}
          targetKind: DropPoints
          cleanupMode: {0}
          pointsWorld: true
          cargoNames: [BlockPallet, BlockPallet, BlockPallet, BlockPallet, BlockPallet]
          dropPoints: [[-120, 32, -60], [-115, 32, -60], [-110, 32, -60], [-105, 32, -60], [-100, 32, -60]]
  - name: Stage1
    MissionStage: {{data: {{name: stage1}}, topObjectives: [Wait]}}
    children:
      - name: Wait
        PlaceholderObjective: {{data: {{name: obj_wait}}}}
)";

/// Pallets into the depot: `{0}` and `{1}` are the cargo entries and their counts.
constexpr std::string_view kDepotMission = R"(name: Depot
Mission:
  data: {{name: test_depot, needsArea: false, evoStages: [1]}}
  stages: [Stage0]
children:
  - name: Stage0
    MissionStage: {{data: {{name: stage0}}, topObjectives: [Depot]}}
    children:
      - name: Depot
        DeliverCargoObjective:
          data: {{name: obj_depot, quantity: 1, unitPrice: 100}}
          targetKind: NamedLocation
          locationName: TownDepot
          cargoSource: PlayerSupplied
          cargoNames: {0}
          requiredCounts: {1}
)";

/// Two spots on the job's own ground for pallets that wait at the supplier, and the way pointed at the start.
constexpr std::string_view kOwnSpotsMission = R"(name: Own Spots
Mission:
  data: {name: test_own_spots, needsArea: false, evoStages: [1]}
  stages: [Stage0]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [Spots]}
    children:
      - name: Spots
        DeliverCargoObjective:
          data: {name: obj_spots, quantity: 2, unitPrice: 100}
          targetKind: DropPoints
          pointsWorld: true
          showTargetOnStart: true
          cargoNames: [BlockPallet, BlockPallet]
          dropPoints: [[-110, 32, -60], [-100, 32, -60]]
)";

const Vector3 kInDepot{-100, 32, -50};
const Vector3 kOutside{0, 32, 0};
const Vector3 kAtSupplier{170, 32, -180};

class DeliverCargoObjectiveTest : public CargoMissionTest {
protected:
    Ref<Mission> Start(std::string_view yaml, std::string_view name) {
        WriteContent(fmt::format("missions/{}.prefab.yaml", name), yaml);
        const Ref<Mission> mission = LoadMission(fmt::format("missions/{}", name));
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        return mission;
    }

    static Ref<DeliverCargoObjective> Objective(const Ref<Mission>& mission, std::size_t stage = 0) {
        return mission->stages[stage]->GetAllObjectives().front().As<DeliverCargoObjective>();
    }

    /// Quits and loads the saved mission again.
    Ref<Mission> SaveAndLoad(Ref<Mission> mission, std::string_view name) {
        const MissionProgressRecord saved = Quit(mission);
        mission = LoadSavedMission(fmt::format("missions/{}", name));
        mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
        PlayFrames(mission, 3);
        return mission;
    }

    std::string Pallet(const Vector3& at) {
        return cargo->CreateInstance("BlockPallet", {}, {}, {}, at, Quaternion::Identity(), 0);
    }
};

TEST_F(DeliverCargoObjectiveTest, SpotsSavedTwoOfFiveDoneComeBackWithTwoPalletsAndThreeGhostsAndNoCharge) {
    Ref<Mission> mission = Start(fmt::format(kSpotsMission, 3), "test_spots");
    Ref<DeliverCargoObjective> spots = Objective(mission);
    ASSERT_EQ(spots->GetDropTargets().size(), 5u);
    const std::vector<Ref<CargoPiece>> targets = spots->GetDropTargets();
    targets[1]->Spawn(true, true, false);
    targets[3]->Spawn(true, true, false);
    PlayFrames(mission, 1);
    EXPECT_FLOAT_EQ(spots->GetRawCompletion(), 0.4f);

    const std::int32_t money = Profile().GetMoney();
    mission = SaveAndLoad(mission, "test_spots");
    spots = Objective(mission);
    EXPECT_EQ(spots->GetDropTargets().size(), 3u);
    EXPECT_EQ(spots->GetPlacedObjects().size(), 2u);
    EXPECT_FLOAT_EQ(spots->GetRawCompletion(), 0.4f);
    std::vector<std::int32_t> waiting;
    for (const Ref<CargoPiece>& spot : spots->GetDropTargets()) {
        waiting.push_back(spot->index);
    }
    EXPECT_EQ(waiting, (std::vector<std::int32_t>{0, 2, 4}));
    EXPECT_EQ(Profile().GetMoney(), money);
}

TEST_F(DeliverCargoObjectiveTest, AFinishedSpotsObjectiveRestoredPutsItsPalletsBackWithoutChargingThemAgain) {
    Ref<Mission> mission = Start(fmt::format(kSpotsMission, 4), "test_spots");
    for (const Ref<CargoPiece>& spot : std::vector<Ref<CargoPiece>>(Objective(mission)->GetDropTargets())) {
        spot->Spawn(true, true, false);
    }
    PlayUntil(mission, [&] { return mission->GetCurrentStageIndex() == 1; });
    ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
    const std::int32_t money = Profile().GetMoney();

    for (int reload = 0; reload < 2; ++reload) {
        mission = SaveAndLoad(mission, "test_spots");
        ASSERT_EQ(mission->GetCurrentStageIndex(), 1);
        EXPECT_EQ(Objective(mission)->GetPlacedObjects().size(), 5u) << reload;
        EXPECT_EQ(Profile().GetMoney(), money) << "reload " << reload << " charged the pallets again";
    }
}

TEST_F(DeliverCargoObjectiveTest, SkippedSpotsGetTheirPalletsAndAMatchingLoosePieceLeavesTheWorld) {
    const std::string loose = Pallet(kOutside);
    const Ref<Mission> mission = Start(fmt::format(kSpotsMission, 4), "test_spots");
    const Ref<DeliverCargoObjective> spots = Objective(mission);
    spots->Skip({});
    PlayFrames(mission, 2);
    EXPECT_FALSE(cargo->FindPiece(loose));
    EXPECT_TRUE(spots->GetDropTargets().empty());
    EXPECT_EQ(spots->GetPlacedObjects().size(), 5u);
}

TEST_F(DeliverCargoObjectiveTest, APieceOnTheHookCountsOnlyWhenLetGoInside) {
    const Ref<Mission> mission = Start(fmt::format(kDepotMission, "[BlockPallet]", "[2]"), "test_depot");
    const Ref<DeliverCargoObjective> depot = Objective(mission);
    const auto release = [this](const std::string& id) {
        EventChannelRegistry::HookLoadChanged.Raise(cargo, HookLoadChangedArgs(false, id, "BlockPallet", 0));
    };

    const std::string carried = Pallet(kOutside);
    cargo->FindPiece(carried)->SetHooked(true);
    MovePiece(carried, kInDepot);
    EXPECT_EQ(depot->GetPendingIds(), std::vector<std::string>{carried});
    MovePiece(carried, kOutside);
    cargo->FindPiece(carried)->SetHooked(false);
    release(carried);
    EXPECT_EQ(depot->GetTally().GetDeliveredTotal(), 0) << "let go outside the depot";

    const std::string lowered = Pallet(kOutside);
    cargo->FindPiece(lowered)->SetHooked(true);
    MovePiece(lowered, kInDepot);
    PlayFrames(mission, 1);
    EXPECT_EQ(depot->GetTally().GetDeliveredTotal(), 0);
    cargo->FindPiece(lowered)->SetHooked(false);
    release(lowered);
    EXPECT_EQ(depot->GetDeliveredIds(), std::vector<std::string>{lowered});
    EXPECT_TRUE(depot->GetPendingIds().empty());
    EXPECT_EQ(cargo->FindPiece(lowered)->record.stepId, "obj_depot") << "a counted piece is marked";
}

TEST_F(DeliverCargoObjectiveTest, APieceCountsOnceAndOnlyACountedOneLowersTheCountWhenItLeaves) {
    const std::string first = Pallet(kInDepot);
    // Two entries of one type: the piece already there fills one of them, not both.
    const Ref<Mission> mission =
        Start(fmt::format(kDepotMission, "[BlockPallet, BlockPallet, BrickPallet]", "[1, 1, 1]"), "test_depot");
    const Ref<DeliverCargoObjective> depot = Objective(mission);
    PlayFrames(mission, 1);
    EXPECT_EQ(depot->GetTally().GetDeliveredTotal(), 1);

    const std::string second = Pallet(kOutside);
    const std::string third = Pallet(kOutside);
    MovePiece(second, kAtSupplier);
    EXPECT_EQ(depot->GetTally().GetDeliveredTotal(), 1) << "set down at another place";
    MovePiece(second, kInDepot + Vector3(3, 0, 0));
    MovePiece(third, kInDepot + Vector3(6, 0, 0)); // both block entries are full
    MovePiece(third, kOutside);
    PlayFrames(mission, 1);
    EXPECT_EQ(depot->GetTally().GetDeliveredTotal(), 2) << "the uncounted third piece took nothing with it";
    EXPECT_EQ(depot->RemainingCount("BrickPallet"), 1);
    MovePiece(second, kOutside);
    EXPECT_EQ(depot->GetTally().GetDeliveredTotal(), 1);
    EXPECT_TRUE(cargo->FindPiece(second)->record.stepId.empty()) << "its mark goes with it";
}

// The task says where the cargo waits until every piece still wanted is on a machine, and then only where it goes;
// a piece already counted in the depot is not wanted any more.
TEST_F(DeliverCargoObjectiveTest, TheTaskTellsToTakeTheCargoThereOnceAllOfItIsLoaded) {
    const std::string first = Pallet(kOutside);
    const std::string second = Pallet(kOutside + Vector3(3, 0, 0));
    const Ref<Mission> mission = Start(fmt::format(kDepotMission, "[BlockPallet]", "[2]"), "test_depot");
    const Ref<DeliverCargoObjective> depot = Objective(mission);
    const auto loaded = [&] {
        return depot->GetTitle().find("The cargo is loaded: take it there.") != std::string::npos;
    };
    const auto waiting = [&] {
        return depot->GetTitle().find("press and hold a piece to load it") != std::string::npos;
    };
    EXPECT_TRUE(waiting());
    cargo->FindPiece(first)->SetLoaded(true);
    EXPECT_TRUE(waiting()) << "one of two is on board";
    cargo->FindPiece(second)->SetLoaded(true);
    EXPECT_TRUE(loaded()) << depot->GetTitle();
    EXPECT_FALSE(waiting());
    // The first is set down in the depot and counted; the other is still on board.
    cargo->FindPiece(first)->SetLoaded(false);
    MovePiece(first, kInDepot);
    PlayFrames(mission, 1);
    ASSERT_EQ(depot->GetTally().GetDeliveredTotal(), 1);
    EXPECT_TRUE(loaded());
    cargo->FindPiece(second)->SetLoaded(false);
    EXPECT_TRUE(waiting()) << "unloaded outside, it waits again";
}

// The spots' task says where the cargo waits until every piece for a waiting spot is on a machine, and says so again
// after a save and a load: the pallets brought on a flatbed are not sent back to the supplier. Set down loose away
// from the supplier, the job's pallets lie where they were left, and the task says so, after a load too.
TEST_F(DeliverCargoObjectiveTest, TheSpotsTaskSaysWhereTheCargoIsBeforeAndAfterALoad) {
    const std::string first = Pallet(kAtSupplier);
    const std::string second = Pallet(kAtSupplier + Vector3(3, 0, 0));
    Ref<Mission> mission = Start(kOwnSpotsMission, "test_own_spots");
    for (const std::string& id : {first, second}) {
        cargo->MarkPiece(id, "test_own_spots", "step_pallets");
    }
    Ref<DeliverCargoObjective> spots = Objective(mission);
    const auto says = [&spots](std::string_view sentence) {
        return spots->GetTitle().find(sentence) != std::string::npos;
    };
    constexpr std::string_view kLoaded = "The cargo is loaded: set each piece on its spot.";
    constexpr std::string_view kWaiting = "The cargo waits at";
    constexpr std::string_view kLeft = "The cargo lies where it was left: set each piece on its spot.";
    EXPECT_TRUE(says(kWaiting)) << spots->GetTitle();
    cargo->FindPiece(first)->SetLoaded(true);
    EXPECT_TRUE(says(kWaiting)) << "one of two is on the bed";
    cargo->FindPiece(second)->SetLoaded(true);
    EXPECT_TRUE(says(kLoaded)) << spots->GetTitle();
    EXPECT_FALSE(says(kWaiting));
    const std::string loaded = spots->GetTitle();

    mission = SaveAndLoad(mission, "test_own_spots");
    spots = Objective(mission);
    ASSERT_EQ(spots->GetState(), ObjectiveRunState::Active);
    EXPECT_EQ(spots->GetTitle(), loaded);

    // The first is set on its spot; the second, still on the bed, is all the last spot wants.
    spots->GetDropTargets().front()->Spawn(true, true, false);
    cargo->DestroyPiece(first);
    EXPECT_TRUE(says(kLoaded)) << spots->GetTitle();
    // Unloaded on the way, it lies there, not at the supplier.
    cargo->FindPiece(second)->SetLoaded(false);
    MovePiece(second, kOutside);
    EXPECT_TRUE(says(kLeft)) << spots->GetTitle();
    EXPECT_FALSE(says(kWaiting));
    const std::string left = spots->GetTitle();

    mission = SaveAndLoad(mission, "test_own_spots");
    spots = Objective(mission);
    ASSERT_EQ(spots->GetState(), ObjectiveRunState::Active);
    EXPECT_EQ(spots->GetTitle(), left);

    MovePiece(second, kAtSupplier);
    EXPECT_TRUE(says(kWaiting)) << "brought back to the supplier, it waits there again";
}

// A delivery into a place tells the same of the job's own cargo: one piece left away from the supplier while the
// other still waits there sends the player to the supplier; with both left away, they lie where they were left, and
// showing the way no longer asks whether to fetch them at the supplier first.
TEST_F(DeliverCargoObjectiveTest, TheTaskSaysTheJobsCargoLiesWhereItWasLeft) {
    constexpr std::string_view kOwnPallets = R"(name: Own Pallets
Mission:
  data: {name: test_own_pallets, needsArea: false, evoStages: [1]}
  stages: [Stage0]
children:
  - name: Stage0
    MissionStage: {data: {name: stage0}, topObjectives: [Depot]}
    children:
      - name: Depot
        DeliverCargoObjective:
          data: {name: obj_depot, quantity: 2, unitPrice: 100}
          targetKind: NamedLocation
          locationName: TownDepot
          cargoNames: [BlockPallet]
          requiredCounts: [2]
)";
    const std::string first = Pallet(kAtSupplier);
    const std::string second = Pallet(kAtSupplier + Vector3(3, 0, 0));
    const Ref<Mission> mission = Start(kOwnPallets, "test_own_pallets");
    for (const std::string& id : {first, second}) {
        cargo->MarkPiece(id, "test_own_pallets", "step_pallets");
    }
    const Ref<DeliverCargoObjective> depot = Objective(mission);
    const auto left = [&depot] {
        return depot->GetTitle().find("The cargo lies where it was left: press and hold a piece to load it.") !=
               std::string::npos;
    };
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    const auto asksToFetch = [&] {
        depot->ShowTarget();
        const bool asked =
            dialog->IsOpen() && dialog->bodyText->GetText().find("Fetch the cargo at") != std::string::npos;
        if (dialog->IsOpen()) {
            dialog->OnCancelClicked();
        }
        return asked;
    };
    EXPECT_TRUE(asksToFetch()) << "both wait at the supplier";
    MovePiece(first, kOutside);
    EXPECT_FALSE(left()) << "the other still waits at the supplier: " << depot->GetTitle();
    EXPECT_TRUE(asksToFetch()) << "the other still waits at the supplier";
    MovePiece(second, kOutside + Vector3(3, 0, 0));
    EXPECT_TRUE(left()) << depot->GetTitle();
    EXPECT_FALSE(asksToFetch()) << "nothing waits at the supplier";
    EXPECT_FALSE(dialog->IsOpen());
    cargo->FindPiece(second)->SetLoaded(true);
    EXPECT_TRUE(left()) << "one on board, the other still lies there";
    cargo->FindPiece(first)->SetLoaded(true);
    EXPECT_FALSE(left()) << depot->GetTitle();
}

// Asked whether to fetch the pallets first, the job's own place is named as its tasks name it; only a job without a
// place of its own says "this site".
TEST_F(DeliverCargoObjectiveTest, TheQuestionOfWhereToGoFirstNamesTheJobsOwnPlace) {
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    WriteContent("missions/test_own_spots.prefab.yaml", kOwnSpotsMission);
    for (const auto& [area, named] :
         {std::pair<std::string_view, std::string_view>{"TownDepot", "head for Town depot?"},
          std::pair<std::string_view, std::string_view>{"", "head for this site?"}}) {
        SCOPED_TRACE(area);
        const Ref<Mission> mission = LoadMission("missions/test_own_spots");
        mission->SetArea(area.empty() ? nullptr : LocationManager::Lookup(area));
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        ASSERT_TRUE(dialog->IsOpen());
        // The words as read, without their colours.
        const std::string asked =
            std::regex_replace(std::string(dialog->bodyText->GetText()), std::regex("<[^>]*>"), "");
        EXPECT_NE(asked.find("Fetch the cargo at Building supplier first"), std::string::npos) << asked;
        EXPECT_NE(asked.find(named), std::string::npos) << asked;
        dialog->OnConfirmClicked();
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        for (int frame = 0; frame < 900 && mission; ++frame) {
            PlayFrames(mission, 1);
        }
        TakeErrors();
        TakeWarnings();
    }
}

} // namespace
} // namespace sitework::test
