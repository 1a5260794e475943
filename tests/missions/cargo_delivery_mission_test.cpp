#include "data/config/game_flags.h"
#include "engine_api/canvas/text.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/data/mission_progress_record.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/runtime/mission_stage.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace sitework::test {
namespace {

constexpr std::string_view kMission = "missions/cargo_delivery";
const Vector3 kInDepot{-100, 32, -60};

class CargoDeliveryMissionTest : public CargoMissionTest {
protected:
    Ref<Mission> Start() {
        listenersBefore = ListenerCount();
        const Ref<Mission> mission = LoadMission(kMission);
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        // The start, then a frame for each of the job's start steps: the flatbed, then the pallets.
        PlayFrames(mission, 5);
        return mission;
    }

    /// A company at the first stage with the fleet given, its machines out in the town.
    Ref<FleetManager> SpawnFleet(std::string_view fleetYaml) {
        Profile().SetEvoStage(1);
        const Ref<FleetManager> fleet = Spawn(fleetYaml).GetComponent<FleetManager>();
        RunFrames(2);
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
        return fleet;
    }

    /// Gives the job up and lets it end.
    void Abort(const Ref<Mission>& mission) {
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        PlayUntil(mission, [&] { return !mission; });
        TakeErrors();
        TakeWarnings();
    }

    Ref<DeliverCargoObjective> Objective(const Ref<Mission>& mission) {
        return mission->GetCurrentStage()->GetAllObjectives().front().As<DeliverCargoObjective>();
    }

    std::size_t listenersBefore = 0;
};

TEST_F(CargoDeliveryMissionTest, BothPalletsInTheDepotFinishAndPayTheJobAndTakeThePalletsAway) {
    const Ref<Mission> mission = Start();
    ASSERT_EQ(mission->GetState(), MissionState::Running);
    ASSERT_EQ(cargo->GetPiecesByTag("cargo_delivery").size(), 2u) << "the pallets wait at the supplier";
    const Ref<DeliverCargoObjective> deliver = Objective(mission);
    ASSERT_TRUE(deliver->GetTargetLocation());

    MovePiece("cargo_delivery_pallet_1", kInDepot);
    PlayFrames(mission, 1);
    EXPECT_FLOAT_EQ(deliver->GetRawCompletion(), 0.5f);
    EXPECT_EQ(deliver->RemainingCount("BlockPallet"), 1);

    const std::int32_t before = Profile().GetMoney();
    MovePiece("cargo_delivery_pallet_2", kInDepot + Vector3(3, 0, 0));
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission) << "the mission is over";
    EXPECT_EQ(Profile().GetMoney(), before + 3600);
    EXPECT_EQ(cargo->PieceCount(), 0u) << "the delivered pallets are taken away";
    EXPECT_EQ(ListenerCount(), listenersBefore);
}

// The job starts behind the loading screen: its "Where to?" question opens once the screen has lifted.
TEST_F(CargoDeliveryMissionTest, ItsQuestionWaitsForTheLoadingScreenToLift) {
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    GameFlags::SetBusy(true);
    const Ref<Mission> mission = Start();
    PlayFrames(mission, 3);
    EXPECT_FALSE(dialog->IsOpen()) << "asked under the loading screen";
    GameFlags::SetBusy(false);
    PlayFrames(mission, 3);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_NE(std::string(dialog->bodyText->GetText()).find("Fetch the cargo at"), std::string::npos)
        << dialog->bodyText->GetText();
    dialog->OnConfirmClicked();
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    PlayUntil(mission, [&] { return !mission; });
    TakeErrors();
    TakeWarnings();
}

// Where a pallet is on the hook or on a bed already, fetching it first is no question: the way goes to the depot.
TEST_F(CargoDeliveryMissionTest, ItDoesNotAskToFetchCargoThatThePlayerHoldsAlready) {
    struct Case {
        const char* what;
        void (*hold)(CargoInstance&, bool);
        bool asked;
    };
    const Case cases[] = {
        {"both pallets loose at the supplier", [](CargoInstance&, bool) {}, true},
        {"one on the hook", [](CargoInstance& piece, bool on) { piece.SetHooked(on); }, false},
        {"one on a bed", [](CargoInstance& piece, bool on) { piece.SetLoaded(on); }, false},
        {"one attached", [](CargoInstance& piece, bool on) { piece.SetAttached(on); }, false},
    };
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFlags::SetBusy(true);
        const Ref<Mission> mission = Start();
        CargoInstance& pallet = *cargo->FindPiece("cargo_delivery_pallet_1");
        c.hold(pallet, true);
        GameFlags::SetBusy(false);
        PlayFrames(mission, 3);
        EXPECT_EQ(dialog->IsOpen(), c.asked);
        if (dialog->IsOpen()) {
            dialog->OnConfirmClicked();
        }
        c.hold(pallet, false);
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        PlayUntil(mission, [&] { return !mission; });
        TakeErrors();
        TakeWarnings();
    }
}

/// Two trucks of the company: one in its yard, one at the building supplier beside the pallets.
constexpr std::string_view kTwoTrucks = R"(name: Fleet
FleetManager:
  prefabFolder: ""
  machineIdNames: [{id: 1, name: machines/flatbed_truck}, {id: 2, name: machines/flatbed_truck}]
  records:
    - {id: 1, machineType: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 7.5]}
    - {id: 2, machineType: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 7.5]}
  startFleet:
    - {id: 1, position: [20, 32, 90]}
    - {id: 2, position: [160, 32, -180]}
)";

// Standing at the supplier, the player is asked nothing either; from the yard the way may still go there first.
TEST_F(CargoDeliveryMissionTest, ItDoesNotAskToFetchTheCargoWhereThePlayerStands) {
    const Ref<FleetManager> fleet = SpawnFleet(kTwoTrucks);
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    for (const auto& [truck, asked] : {std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(truck);
        ASSERT_TRUE(fleet->GetMachineInstance(truck));
        fleet->SetCurrentMachine(fleet->GetMachineInstance(truck));
        const Ref<Mission> mission = Start();
        EXPECT_EQ(dialog->IsOpen(), asked);
        if (dialog->IsOpen()) {
            dialog->OnConfirmClicked();
        }
        Abort(mission);
    }
}

/// The flatbed that the job names, in the yard, and the dozer beside it, which carries no cargo.
constexpr std::string_view kFlatbedAndDozer = R"(name: Fleet
FleetManager:
  prefabFolder: ""
  machineIdNames: [{id: 1, name: machines/flatbed_truck}, {id: 5, name: machines/crawler_dozer}]
  records:
    - {id: 1, machineType: 1, modelName: Flatbed, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3],
       features: [{id: 2, level: 1}]}
    - {id: 5, machineType: 5, modelName: Dozer, kindFlags: 1, footprintSize: [3.5, 3.2, 6.2],
       features: [{id: 16, level: 1}]}
  startFleet:
    - {id: 1, position: [20, 32, 90]}
    - {id: 5, position: [30, 32, 90]}
)";

// Taken in a machine that carries no cargo, the question of where to go first names the machine that the job brings
// out for it, and where to find it; in that machine it asks only the way.
TEST_F(CargoDeliveryMissionTest, TakenInAMachineThatCarriesNoCargoItsQuestionNamesTheMachineForTheJob) {
    const Ref<FleetManager> fleet = SpawnFleet(kFlatbedAndDozer);
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    for (const auto& [machine, named] : {std::pair{5, true}, std::pair{1, false}}) {
        SCOPED_TRACE(machine);
        ASSERT_TRUE(fleet->GetMachineInstance(machine));
        fleet->SetCurrentMachine(fleet->GetMachineInstance(machine));
        const Ref<Mission> mission = Start();
        ASSERT_TRUE(dialog->IsOpen());
        const std::string body = dialog->bodyText->GetText();
        EXPECT_NE(body.find("Fetch the cargo at"), std::string::npos) << body;
        EXPECT_EQ(body.find("flatbed") != std::string::npos, named) << body;
        EXPECT_EQ(body.find("Fleet list") != std::string::npos, named) << body;
        dialog->OnConfirmClicked();
        Abort(mission);
    }
}

TEST_F(CargoDeliveryMissionTest, AbortingLeavesNoPalletNorListenerAndTheJobCanBeTakenAgain) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Ref<Mission> mission = Start();
        MovePiece("cargo_delivery_pallet_1", kInDepot);
        MovePiece("cargo_delivery_pallet_2", kInDepot + Vector3(3, 0, 0));
        // Counted, then carried out again: it is still the mission's cargo.
        MovePiece("cargo_delivery_pallet_2", Vector3(0, 32, 0));
        PlayFrames(mission, 1);
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        PlayUntil(mission, [&] { return !mission; });
        EXPECT_FALSE(mission);
        EXPECT_EQ(cargo->PieceCount(), 0u) << attempt;
        EXPECT_EQ(ListenerCount(), listenersBefore) << attempt;
    }
}

TEST_F(CargoDeliveryMissionTest, ASavedDeliveryComesBackWithItsCountAndPaysOnce) {
    Ref<Mission> mission = Start();
    MovePiece("cargo_delivery_pallet_1", kInDepot);
    PlayFrames(mission, 1);
    // Quitting: the mission goes with the scene, the cargo stays in the cargo save.
    const MissionProgressRecord saved = Quit(mission);
    EXPECT_EQ(ListenerCount(), listenersBefore);

    mission = LoadSavedMission(kMission);
    mission->StartCoroutine(mission->CreateRestoreRoutine(saved));
    PlayFrames(mission, 3);
    ASSERT_TRUE(mission);
    EXPECT_EQ(cargo->PieceCount(), 2u) << "the restore finds the pallets and spawns none";
    EXPECT_FLOAT_EQ(Objective(mission)->GetRawCompletion(), 0.5f);

    const std::int32_t before = Profile().GetMoney();
    MovePiece("cargo_delivery_pallet_2", kInDepot + Vector3(3, 0, 0));
    PlayUntil(mission, [&] { return !mission; });
    EXPECT_FALSE(mission);
    EXPECT_EQ(Profile().GetMoney(), before + 3600);
}

} // namespace
} // namespace sitework::test
