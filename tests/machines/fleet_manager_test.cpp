#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/machine_fixture.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The truck of the game's content as three machine ids: two trucks and one that is never driven, like a trailer.
constexpr std::string_view kSecondTruck = R"(name: Second Truck
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 2, kindFlags: 1}}
)";
constexpr std::string_view kTrailer = R"(name: Trailer
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 3, kindFlags: 4}}
)";

constexpr std::string_view kFleetYaml = R"(name: Fleet
FleetManager:
  prefabFolder: ""
  machineIdNames:
    - {id: 1, name: machines/flatbed_truck}
    - {id: 2, name: test_fleet/second_truck}
    - {id: 3, name: test_fleet/trailer}
  records:
    - {id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 2, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 3, kindFlags: 4, footprintSize: [2.5, 3.2, 8.3], requiredStage: 2}
    - {id: 4, kindFlags: 1, hidden: true}
    - {id: 5, kindFlags: 1, isSiteMachine: true}
  startFleet:
    - {id: 1, position: [10, 0, 20], euler: [0, 90, 0]}
    - {id: 2, position: [30, 0, 20]}
TestHud: {}
TestLocations: {}
)";

class FleetManagerTest : public EngineTest {
protected:
    FleetManagerTest() {
        LocalizationManager::LoadTexts(true);
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        GameFlags::Set(0);
        SaveSlotManager::SelectSlot(1);
        WriteContent("test_fleet/second_truck.prefab.yaml", kSecondTruck);
        WriteContent("test_fleet/trailer.prefab.yaml", kTrailer);
        LoadFleet();
    }

    void LoadFleet() {
        GameObject& object = Spawn(kFleetYaml);
        fleet = object.GetComponent<FleetManager>();
        MachineServices::Get().hud = object.GetComponent<TestHud>();
        MachineServices::Get().locations = object.GetComponent<TestLocations>();
        RunFrames(2);
    }

    void SpawnFleet() {
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
    }

    void TearDownFleet() {
        fleet->StartCoroutine(fleet->DeactivateAll());
        RunFrames(4);
    }

    Machine& MachineOf(int id) { return *fleet->GetMachineInstance(id); }

    TemporaryDirectory folder;
    Ref<FleetManager> fleet;
};

TEST_F(FleetManagerTest, NewGameSpawnsTheStartFleetAndControlsItsFirstMachine) {
    SpawnFleet();
    ASSERT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 1);
    EXPECT_EQ(MachineServices::Get().fleet.Get(), static_cast<IMachineFleet*>(fleet.Get()));
    const Vector3 position = MachineOf(1).GetTransform().Position();
    EXPECT_NEAR(position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(position.z, 20.0f, 1e-4f);
    EXPECT_EQ(MachineOf(1).GetTransform().Parent(), fleet->GetMachineContainer());
    EXPECT_EQ(fleet->GetMachineRecord(1)->state, MachineRecord::kInUse);
}

TEST_F(FleetManagerTest, TearDownClearsTheFleetSoThatASecondLoadDoesNotDoubleIt) {
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
    TearDownFleet();
    EXPECT_TRUE(fleet->GetFleetList().inWorld.empty());
    EXPECT_FALSE(fleet->GetCurrentMachine());
    EXPECT_FALSE(GameObject::Find(FleetManager::kContainerName));
    SpawnFleet();
    EXPECT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(fleet->GetMachineContainer()->ChildCount(), 2);
}

TEST_F(FleetManagerTest, SavedFleetComesBackWhereItWasWithTheControlledMachine) {
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(2));
    MachineOf(2).GetTransform().SetPosition({55.0f, 0.0f, -12.0f});
    RunFrames(1);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    ASSERT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 2);
    const Vector3 position = MachineOf(2).GetTransform().Position();
    EXPECT_NEAR(position.x, 55.0f, 1e-3f);
    EXPECT_NEAR(position.z, -12.0f, 1e-3f);
}

TEST_F(FleetManagerTest, SaveWithNoMachineInTheWorldFallsBackToTheStartFleet) {
    SpawnFleet();
    TearDownFleet();
    // Machine 3 only, at the depot, and an id that the catalogue does not know.
    fleet->GetFleetList().AddToDepot(*fleet->GetMachineRecord(3));
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    fleet->GetFleetList().ResetAll();

    SpawnFleet();
    EXPECT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kAtDepot);
    EXPECT_TRUE(fleet->GetCurrentMachine());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(FleetManagerTest, SwitchHandsControlOverAndRefusesTheCurrentMachine) {
    SpawnFleet();
    Ref<Machine> first = fleet->GetMachineInstance(1);
    Ref<Machine> second = fleet->GetMachineInstance(2);
    fleet->SetCurrentMachine(first);
    EXPECT_FALSE(fleet->SwitchToMachine(first, false, true));
    EXPECT_TRUE(fleet->SwitchToMachine(second, false, true));
    EXPECT_EQ(fleet->GetCurrentMachine(), second);
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
}

TEST_F(FleetManagerTest, CyclingSkipsMachinesThatAreNotDrivenAndHidden) {
    SpawnFleet();
    FleetList& list = fleet->GetFleetList();
    list.Spawn(3, MachineRecord::kInUse, nullptr, true, {50, 0, 0}, Quaternion::Identity());
    ASSERT_EQ(list.inWorld.size(), 3u);
    // The implement (index 2) never takes control; after the last index the search wraps to the first truck.
    EXPECT_EQ(fleet->FindNextSwitchable(0), 1);
    EXPECT_EQ(fleet->FindNextSwitchable(1), 0);
    list.inWorld[0]->machine->hideInFleetList = true;
    list.inWorld[1]->machine->hideInFleetList = true;
    // No machine qualifies: one pass, then the start index.
    EXPECT_EQ(fleet->FindNextSwitchable(1), 1);
}

TEST_F(FleetManagerTest, SendingAwayTheControlledMachineSwitchesFirstAnOtherOneJustGoes) {
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
    FleetList& list = fleet->GetFleetList();
    list.Spawn(3, MachineRecord::kInUse, nullptr, true, {12, 0, 20}, Quaternion::Identity());

    bool farSwitch = true;
    // An implement that is not the controlled machine goes without a switch.
    EXPECT_TRUE(fleet->SendAway(3, FleetList::kDismiss, farSwitch));
    EXPECT_FALSE(farSwitch);
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 1);
    EXPECT_FALSE(list.GetMachineInWorld(3));

    EXPECT_TRUE(fleet->SendAway(1, FleetList::kToDepot, farSwitch));
    EXPECT_FALSE(farSwitch); // 20 m apart
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 2);
    EXPECT_EQ(fleet->GetMachineRecord(1)->state, MachineRecord::kAtDepot);
    ASSERT_EQ(list.atDepot.size(), 1u);

    // The last machine in use stays.
    EXPECT_FALSE(fleet->SendAway(2, FleetList::kToDepot, farSwitch));
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 2);
    // One that is not the player's is refused with a warning.
    EXPECT_FALSE(fleet->SendAway(3, FleetList::kToDepot, farSwitch));
    EXPECT_FALSE(TakeWarnings().empty());
}

TEST_F(FleetManagerTest, GrantingPutsMachinesOfTheStageAtTheDepot) {
    SpawnFleet();
    fleet->ReleaseMachine(2);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kAtDepot);
    EXPECT_EQ(fleet->GetMachineRecord(1)->state, MachineRecord::kInUse) << "an owned machine is not granted again";
    fleet->ReleaseMachine(0);
    EXPECT_EQ(fleet->GetMachineRecord(4)->state, MachineRecord::kNotOwned) << "hidden";
    EXPECT_EQ(fleet->GetMachineRecord(5)->state, MachineRecord::kNotOwned) << "a site machine";
    EXPECT_EQ(fleet->GetFleetList().atDepot.size(), 1u);
}

TEST_F(FleetManagerTest, AccountsTheTimeOfOwnedMachinesWhileInGame) {
    SpawnFleet();
    GameFlags::SetInGame(true);
    RunSeconds(10.5);
    EXPECT_GT(fleet->GetMachineRecord(1)->GetInUseTime(), 0.0f);
    EXPECT_EQ(fleet->GetMachineRecord(3)->GetInUseTime(), 0.0f) << "not owned";
    GameFlags::SetInGame(false);
    const float held = fleet->GetMachineRecord(1)->GetInUseTime();
    RunSeconds(10.5);
    EXPECT_EQ(fleet->GetMachineRecord(1)->GetInUseTime(), held);
}

} // namespace
} // namespace sitework::test
