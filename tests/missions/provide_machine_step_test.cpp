#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/cargo_mission_fixture.h"
#include "missions/steps/provide_machine_step.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

constexpr std::string_view kSecondTruck = R"(name: Second Truck
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 2, kindFlags: 1}}
)";

/// Two trucks of the content, 20 m apart, the first in the player's hands.
constexpr std::string_view kFleet = R"(name: Fleet
FleetManager:
  prefabFolder: ""
  machineIdNames: [{id: 1, name: machines/flatbed_truck}, {id: 2, name: test_fleet/second_truck}]
  records:
    - {id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
  startFleet:
    - {id: 1, position: [10, 32, 20]}
    - {id: 2, position: [30, 32, 20]}
)";

class ProvideMachineStepTest : public CargoMissionTest {
protected:
    ProvideMachineStepTest() {
        Profile().SetEvoStage(1);
        WriteContent("test_fleet/second_truck.prefab.yaml", kSecondTruck);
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
    EXPECT_EQ(fleet->GetCurrentMachine(), fleet->GetMachineInstance(1));

    step->position = {60, 32, 60}; // clear ground
    Run();
    EXPECT_NEAR(SecondX(), 60.0f, 0.1f);
    EXPECT_EQ(fleet->GetCurrentMachine(), fleet->GetMachineInstance(2));
}

TEST_F(ProvideMachineStepTest, LeftWhereItStandsTheMachineIsStillHandedToThePlayer) {
    step->placementMode = ProvideMachineStep::kNotMoved;
    Run();
    EXPECT_NEAR(SecondX(), 30.0f, 0.1f);
    EXPECT_EQ(fleet->GetCurrentMachine(), fleet->GetMachineInstance(2));
    EXPECT_FALSE(step->IsProvided()) << "an owned machine in use is neither brought nor lent";
}

} // namespace
} // namespace sitework::test
