#include "data/config/game_flags.h"
#include "engine_api/physics/rigidbody.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/objectives/zone_reach_objective.h"
#include "missions/steps/provide_machine_step.h"
#include "missions/steps/reset_machines_in_zone_step.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

constexpr std::string_view kSecondTruck = R"(name: Second Truck
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 2, kindFlags: 1}}
)";

constexpr std::string_view kThirdTruck = R"(name: Third Truck
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 3, kindFlags: 1}}
)";

/// Two trucks of the content, 20 m apart, the first in the player's hands; a third that the player does not own.
constexpr std::string_view kFleet = R"(name: Fleet
FleetManager:
  prefabFolder: ""
  machineIdNames: [{id: 1, name: machines/flatbed_truck}, {id: 2, name: test_fleet/second_truck},
                   {id: 3, name: test_fleet/third_truck}]
  records:
    - {id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 3, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
  startFleet:
    - {id: 1, position: [10, 32, 20]}
    - {id: 2, position: [30, 32, 20]}
)";

class ProvideMachineStepTest : public CargoMissionTest {
protected:
    ProvideMachineStepTest() {
        Profile().SetEvoStage(1);
        WriteContent("test_fleet/second_truck.prefab.yaml", kSecondTruck);
        WriteContent("test_fleet/third_truck.prefab.yaml", kThirdTruck);
        fleet = Spawn(kFleet).GetComponent<FleetManager>();
        RunFrames(2);
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
        fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
        step = GameObject::Create("Step").AddComponent<ProvideMachineStep>();
        step->machineId = 2;
        step->makeCurrent = true;
        step->worldCoordinates = true;
    }

    void Run() {
        step->OnStarted();
        step->StartCoroutine(step->Execute());
        RunFrames(3);
    }

    float SecondX() { return fleet->GetMachineInstance(2)->GetBodyTransform().Position().x; }

    Ref<FleetManager> fleet;
    Ref<ProvideMachineStep> step;
};

TEST_F(ProvideMachineStepTest, APlaceThatIsTakenMovesNothingAndHandsNothingOver) {
    Spawn("name: Wall\nposition: [60, 33, 20]\nBoxCollider: {size: [6, 4, 12]}");
    RunFixedSteps(1);
    step->placementMode = ProvideMachineStep::kAtPose;
    step->position = {60, 32, 20};
    Run();
    EXPECT_NEAR(SecondX(), 30.0f, 0.1f);
    EXPECT_EQ(FleetManager::GetCurrentMachine(), fleet->GetMachineInstance(1));

    step->position = {60, 32, 60}; // clear ground
    Run();
    EXPECT_NEAR(SecondX(), 60.0f, 0.1f);
    EXPECT_EQ(FleetManager::GetCurrentMachine(), fleet->GetMachineInstance(2));
}

TEST_F(ProvideMachineStepTest, AMachineCanBePlacedWhereItAlreadyStands) {
    const Transform& second = fleet->GetMachineInstance(2)->GetTransform();
    step->placementMode = ProvideMachineStep::kAtPose;
    step->position = second.Position();
    step->rotation = second.Rotation();
    Run();
    EXPECT_NEAR(SecondX(), 30.0f, 0.1f);
    EXPECT_EQ(FleetManager::GetCurrentMachine(), fleet->GetMachineInstance(2)) << "its own body is not in its way";
}

TEST_F(ProvideMachineStepTest, LeftWhereItStandsTheMachineIsStillHandedToThePlayer) {
    step->placementMode = ProvideMachineStep::kNotMoved;
    Run();
    EXPECT_NEAR(SecondX(), 30.0f, 0.1f);
    EXPECT_EQ(FleetManager::GetCurrentMachine(), fleet->GetMachineInstance(2));
    EXPECT_FALSE(step->IsProvided()) << "an owned machine in use is neither brought nor lent";
}

TEST_F(ProvideMachineStepTest, AMachineThePlayerDoesNotOwnIsLentForTheMissionAndGivenBackAtItsEndInPlay) {
    step->machineId = 3;
    step->placementMode = ProvideMachineStep::kNotMoved;
    step->makeCurrent = false;
    Run();
    EXPECT_EQ(TakeErrors().size(), 1u) << "refused: the player does not own it";
    EXPECT_FALSE(fleet->GetMachineInstance(3));

    step->lendIfNotOwned = true;
    Run();
    ASSERT_TRUE(fleet->GetMachineInstance(3));
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kOnMission);
    EXPECT_TRUE(step->IsProvided());
    EXPECT_TRUE(step->GetMarkedMachines().empty()) << "a lent machine is no requirement of the job";

    // The game left with the job running takes the job down after its save: the lent machine stays lent, with what
    // it carries and the files that hold it, as the save has them.
    step->OnMissionEnd(EndKind::MissionAborted);
    RunFrames(3);
    EXPECT_TRUE(fleet->GetMachineRecord(3)->IsInWorld()) << "the game is left, which ends no job";
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kOnMission);

    GameFlags::SetInGame(true);
    step->OnMissionEnd(EndKind::MissionCompleted);
    RunFrames(3);
    EXPECT_FALSE(fleet->GetMachineRecord(3)->IsInWorld());
}

/// The game camera as the machines see it, counting the times it is asked to stand behind the machine in hand.
class TurnCountingCamera final : public Behaviour, public IMachineCamera {
public:
    void SetCameraPoints(Machine& /*machine*/, const CameraPoints& /*points*/) override {}
    void ShowParkedView(Machine& /*machine*/) override {}
    void CompleteFollowStep() override {}
    void TurnBehindMachine() override { ++turns; }

    int turns = 0;
};

TEST_F(ProvideMachineStepTest, TheMachineInThePlayersHandsSetDownTurnedForTheJobIsSeenFromBehind) {
    TurnCountingCamera& camera = GameObject::Create("Camera").AddComponent<TurnCountingCamera>();
    MachineServices::Get().camera = Ref<IMachineCamera>(&camera);
    step->machineId = 1;
    step->placementMode = ProvideMachineStep::kAtPose;
    step->position = {10, 32, 60};
    step->rotation = Quaternion::Euler(0, 180, 0);
    Run();
    EXPECT_EQ(camera.turns, 1) << "the camera would look on from the heading that it had before the move";

    // Set down again facing the way it faces, it keeps the view that the player has of it.
    step->position = {10, 32, 90};
    Run();
    EXPECT_NEAR(fleet->GetMachineInstance(1)->GetBodyTransform().Position().z, 90.0f, 0.1f);
    EXPECT_EQ(camera.turns, 1);

    // Another machine is seen from behind as it is taken over, not as it is set down.
    step->machineId = 2;
    step->position = {60, 32, 60};
    Run();
    EXPECT_EQ(FleetManager::GetCurrentMachine(), fleet->GetMachineInstance(2));
    EXPECT_EQ(camera.turns, 1);
    MachineServices::Get().camera = {};
}

using ZoneGoalWithMachinesTest = ProvideMachineStepTest;

/// A goal for the first truck to stand in a zone of points around it.
Ref<ZoneReachObjective> TruckStandsGoal(bool offDecks = false) {
    ZoneReachObjective& made = GameObject::Create("Goal").AddComponent<ZoneReachObjective>();
    made.zoneSource = ZoneReachObjective::ZoneSource::Points;
    made.pointsInWorld = true;
    made.points = {{0, 32, 10}, {20, 32, 10}, {20, 32, 30}, {0, 32, 30}};
    made.machineTypeId = 1;
    made.requireStopped = true;
    made.offDecks = offDecks;
    return Ref<ZoneReachObjective>(&made);
}

TEST_F(ZoneGoalWithMachinesTest, AMachineAlreadyInsideItsNewZoneCountsOnceItStands) {
    // Still rolling, it has not arrived; no entry will come for it, yet it counts once it stands.
    Machine& truck = *fleet->GetMachineInstance(1);
    ASSERT_EQ(truck.GetState(), Machine::kDriving);
    Rigidbody* body = truck.GetVehicle()->VehicleBody();
    body->SetVelocity(truck.GetBodyTransform().Forward() * 3.0f);
    ASSERT_TRUE(truck.IsMoving());
    const Ref<ZoneReachObjective> rolling = TruckStandsGoal();
    EXPECT_FALSE(rolling->OnActivate(nullptr));
    EXPECT_EQ(rolling->EvaluateCompletion(), 0.0f);
    body->SetVelocity(Vector3::Zero());
    RunFrames(2);
    EXPECT_EQ(rolling->EvaluateCompletion(), 1.0f);
    rolling->OnEnd(EndKind::Success);

    // Standing there, the truck is in the zone as the goal starts.
    const Ref<ZoneReachObjective> standing = TruckStandsGoal();
    EXPECT_TRUE(standing->OnActivate(nullptr));
    standing->OnEnd(EndKind::InstantSuccess);
}

// A machine standing on a low-loader's deck inside the zone has not come down onto the ground there: a goal that wants
// it off every deck waits until it has left the deck, and a goal without that wish takes it where it stands.
TEST_F(ZoneGoalWithMachinesTest, AMachineOnADeckInsideTheZoneCountsOnceItIsOffTheDeck) {
    Machine& truck = *fleet->GetMachineInstance(1);
    MachineSpawnZone& deck = GameObject::Create("Deck").AddComponent<MachineSpawnZone>();
    deck.OnMachineEntered(truck);
    ASSERT_TRUE(truck.HasLinkedZone());
    for (const bool offDecks : {true, false}) {
        SCOPED_TRACE(offDecks ? "off the decks" : "anywhere in the zone");
        ZoneReachObjective& goal = *TruckStandsGoal(offDecks);
        if (!offDecks) {
            EXPECT_TRUE(goal.OnActivate(nullptr));
            goal.OnEnd(EndKind::InstantSuccess);
            continue;
        }
        EXPECT_FALSE(goal.OnActivate(nullptr));
        RunFrames(2);
        EXPECT_EQ(goal.EvaluateCompletion(), 0.0f) << "still on the deck";
        deck.OnMachineLeft(truck);
        RunFrames(2);
        EXPECT_EQ(goal.EvaluateCompletion(), 1.0f) << "down on the ground, in the zone";
        goal.OnEnd(EndKind::Success);
        deck.OnMachineEntered(truck);
    }
}

using ResetMachinesInZoneStepTest = ProvideMachineStepTest;

TEST_F(ResetMachinesInZoneStepTest, AZoneOfPointsLastsFromTheStepsStartToItsEnd) {
    const std::size_t quiet = locations->GetQuietLocations().Count();
    ResetMachinesInZoneStep& reset = GameObject::Create("Reset").AddComponent<ResetMachinesInZoneStep>();
    reset.zoneMode = ResetMachinesInZoneStep::kFromPoints;
    reset.pointsInWorld = true;
    reset.points = {{0, 32, 10}, {20, 32, 10}, {20, 32, 30}, {0, 32, 30}};
    reset.OnStarted();
    ASSERT_TRUE(reset.GetZone());
    EXPECT_EQ(locations->GetQuietLocations().Count(), quiet + 1);
    EXPECT_EQ(reset.GetZone()->GetMachinesInside().size(), 1u) << "the first truck stands in it";
    reset.StartCoroutine(reset.Execute());
    reset.OnFinished();
    EXPECT_FALSE(reset.GetZone());
    EXPECT_EQ(locations->GetQuietLocations().Count(), quiet);
}

} // namespace
} // namespace sitework::test
