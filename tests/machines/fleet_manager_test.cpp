/*
 * Drives a fleet manager through its whole round: spawning the start fleet, switching control,
 * saving, tearing down and spawning again, then buying, renting, storing and selling machines. A
 * catalogue written as YAML gives the machine ids, and the checks read the manager's records, its
 * lists of machines in the world and at the depot, and the money and ledger of the current game
 * state. Save tests follow one order: change something, save, tear down, spawn again, compare. The
 * later fixtures replace the location and mission services with small fakes, so that a test
 * decides whether a place has room or whether a mission owns a machine.
 */
#include "career/finance/economy_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/ledger_entry.h"
#include "career/hints/scheduled_task.h"
#include "career/hints/tick_scheduler.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "ground/containers/material_container.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/fleet_fixture.h"
#include "machines/machine_fixture.h"
#include "machines/visual/machine_lights.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/offers/mission_offer_generator.h"
#include "world/environment/environment_controller.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The truck of the game's content as three machine ids: two trucks and one that is never driven, like a trailer.
constexpr std::string_view kSecondTruck = R"(name: Second Truck
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 2, kindFlags: 1}}
)";
// Kind flag 4 in place of the trucks' 1 is what keeps this machine from taking control, although
// it shares their prefab.
constexpr std::string_view kTrailer = R"(name: Trailer
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 3, kindFlags: 4}}
)";

// Ids 1 and 2 form the start fleet, 20 m apart along x. Id 3 is in the catalogue but not owned, so
// tests can buy, rent or store it. Ids 4 and 5 have no prefab name and must never be spawned: they
// are there to be passed over when machines are granted.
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

class FleetManagerTest : public FleetTest {
protected:
    // The two prefabs are written before the fleet is loaded, since the catalogue refers to them
    // by name.
    FleetManagerTest() {
        WriteContent("test_fleet/second_truck.prefab.yaml", kSecondTruck);
        WriteContent("test_fleet/trailer.prefab.yaml", kTrailer);
        LoadFleet(kFleetYaml);
    }

    // Dereferences the lookup unchecked, so the id must be in the world. Ask again after a reload:
    // the machines are then new objects.
    Machine& MachineOf(int id) { return *fleet->GetMachineInstance(id); }
};

TEST_F(FleetManagerTest, NewGameSpawnsTheStartFleetAndControlsItsFirstMachine) {
    SpawnFleet();
    ASSERT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 1);
    // The cast gives the address of the interface inside the manager, which is what the service
    // holds; the two pointers are compared as that one type.
    EXPECT_EQ(MachineServices::Get().fleet.Get(), static_cast<IMachineFleet*>(fleet.Get()));
    const Vector3 position = MachineOf(1).GetTransform().Position();
    EXPECT_NEAR(position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(position.z, 20.0f, 1e-4f);
    EXPECT_EQ(MachineOf(1).GetTransform().Parent(), fleet->GetMachineContainer());
    EXPECT_EQ(fleet->GetMachineRecord(1)->state, MachineRecord::kInUse);
}

TEST_F(FleetManagerTest, ASavedFleetThatNoMachineHadControlOfGivesItToTheLastSpawned) {
    SpawnFleet();
    ASSERT_EQ(fleet->GetCurrentMachineTypeId(), 1);
    // With its machine deactivated before the save, no machine is in control when the fleet is
    // written. That separates this case from a new game, where control goes to the first machine:
    // here it must go to id 2.
    FleetManager::GetCurrentMachine()->Deactivate();
    RunFrames(1);
    // Saving has to come before the tear-down, which empties the list of machines in the world.
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    ASSERT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 2) << "the second truck came back last";
}

/// The developer's free camera in flight, with the machine in hand resting under it.
class FlyingCamera final : public Behaviour, public IMachineCamera {
public:
    void SetCameraPoints(Machine&, const CameraPoints&) override {}
    void ShowParkedView(Machine&) override {}
    void CompleteFollowStep() override {}
    void TurnBehindMachine() override {}
    // The one answer that matters to the test; the other overrides only satisfy the interface.
    bool FliesFree() const override { return true; }

    static void DescribeFields(FieldTable<FlyingCamera>&) {}
};
SITEWORK_COMPONENT(FlyingCamera);

TEST_F(FleetManagerTest, TheMachineInHandUnderTheFreeCameraKeepsControlInTheSave) {
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
    RunFrames(1);
    // The camera must be in place before the machine is deactivated and saved, because it is what
    // tells this case from the one above: the same inactive machine, but with the player merely
    // looking around. Without it control would pass to id 2, the last spawned.
    MachineServices::Get().camera = Spawn("FlyingCamera: {}").GetComponent<FlyingCamera>();
    FleetManager::GetCurrentMachine()->Deactivate();
    RunFrames(1);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    // Taken out again before the reload, so that the second load runs without a free camera.
    MachineServices::Get().camera = {};
    TearDownFleet();

    SpawnFleet();
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 1) << "played again, the first truck is in hand as it was";
}

TEST_F(FleetManagerTest, TearDownClearsTheFleetSoThatASecondLoadDoesNotDoubleIt) {
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
    TearDownFleet();
    EXPECT_TRUE(fleet->GetFleetList().inWorld.empty());
    EXPECT_FALSE(FleetManager::GetCurrentMachine());
    // The container object goes along with the machines; one left behind would still hold its old
    // children beside the new ones.
    EXPECT_FALSE(GameObject::Find(FleetManager::kContainerName));
    SpawnFleet();
    EXPECT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    // Counts the objects themselves, not just the list: two children mean that no machine of the
    // first load survived under the container.
    EXPECT_EQ(fleet->GetMachineContainer()->ChildCount(), 2);
}

TEST_F(FleetManagerTest, SavedFleetComesBackWhereItWasWithTheControlledMachine) {
    SpawnFleet();
    // Id 2 is chosen because a new game would hand control to id 1, and the position below is far
    // from its start at (30, 0, 20). A reload that fell back to the start fleet would fail both
    // checks.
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

TEST_F(FleetManagerTest, WornMachinesComeBackAsWornInTheWorldAndAtTheDepot) {
    SpawnFleet();
    fleet->GetMachineRecord(2)->SetCondition(0.6f);
    // A reference into the fleet's own records, so the condition set through it is the one that
    // gets saved. Machine 3 is at the depot and has no object in the world, which covers the
    // second way a record is stored.
    MachineRecord& stored = *fleet->GetMachineRecord(3);
    fleet->GetFleetList().AddToDepot(stored);
    stored.SetCondition(0.4f);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    EXPECT_FLOAT_EQ(fleet->GetMachineRecord(2)->GetCondition(), 0.6f);
    ASSERT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kAtDepot);
    EXPECT_FLOAT_EQ(fleet->GetMachineRecord(3)->GetCondition(), 0.4f);
}

/// Notes where the machines ask the ground to be lowered as they come into play.
class LoweringWorld final : public Behaviour, public IMachineWorld {
public:
    // Counts the requests only. The tests compare it with zero, so how often one takeover asks
    // does not matter.
    int lowered = 0;

    float GroundCellSize() override { return 1; }
    void LowerGroundTo(const Vector3&, float) override { ++lowered; }
    void ShowStagePreview() override {}
    void AddStagePreviewObject(const Ref<GameObject>&) override {}
    std::shared_ptr<Texture> GetEnvironmentTexture() override { return {}; }
    bool ClearStagePreview() override { return true; }
    void AddHighlightObject(const Ref<Renderer>&, int) override {}
    void RemoveHighlightObject(const Ref<Renderer>&) override {}

    static void DescribeFields(FieldTable<LoweringWorld>&) {}
};
SITEWORK_COMPONENT(LoweringWorld);

// A machine taken over levels the ground under it. The one in the player's hands when the game was saved comes back
// into play where it stood, on the ground saved with it: the cut or the heap that it stood in stays as it was. Taken
// over again later, it levels as any other.
TEST_F(FleetManagerTest, TheMachineInHandWhenSavedComesBackOnItsGroundAsItWas) {
    const Ref<LoweringWorld> world = Spawn("name: World\nLoweringWorld: {}").GetComponent<LoweringWorld>();
    // Set before the fleet spawns, so that the machines find it from their first activation on.
    MachineServices::Get().world = world;
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(2));
    RunFrames(1);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    ASSERT_EQ(fleet->GetCurrentMachineTypeId(), 2);
    // Whatever the spawning itself asked for is dropped here; only the activation that follows is
    // measured.
    world->lowered = 0;
    FleetManager::GetCurrentMachine()->Activate(); // as the load hands the game over
    RunFrames(1);
    EXPECT_EQ(world->lowered, 0) << "the ground under the machine as the save kept it";

    // Control has to leave machine 2 before it can be taken over afresh. Its exemption holds for
    // the first activation after the load only, so the switch back further down must level the
    // ground.
    fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
    RunFrames(1);
    EXPECT_GT(world->lowered, 0) << "a machine that was parked levels its ground as it comes into play";
    world->lowered = 0;
    fleet->SetCurrentMachine(fleet->GetMachineInstance(2));
    RunFrames(1);
    EXPECT_GT(world->lowered, 0) << "and so does the loaded one the next time";
    // The service outlives this test's world object, so the link is cut here.
    MachineServices::Get().world = nullptr;
}

TEST_F(FleetManagerTest, LampsSwitchedByHandComeBackAsTheyWereSaved) {
    // At night every truck's lamps come on; the player puts out the first truck's and turns on the second's beacon.
    const Ref<EnvironmentController> environment =
        Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
    Spawn("name: Highlight View\nHighlightView: {stagePreviewLayer: .}\nHighlightMeshLayer: {}");
    RunFrames(3);
    // Night has to fall before the fleet spawns, so that the lamps are already on when the test
    // switches them by hand.
    environment->SetTimeOfDay(0.97f);
    RunFrames(2);
    SpawnFleet();
    // Looks the lights up by id on each call, because the reload replaces the machines and a kept
    // reference would point at the old ones.
    const auto lightsOf = [&](int id) -> MachineLights& {
        return *MachineOf(id).GetGameObject().GetComponentInChildren<MachineLights>(true);
    };
    // Toggling flips whatever is there, so the starting state is asserted first: only from "on"
    // does the toggle below put the first truck's lamps out.
    ASSERT_TRUE(lightsOf(1).HasFlags(MachineLights::kLightsOn));
    ASSERT_TRUE(lightsOf(2).HasFlags(MachineLights::kLightsOn));
    lightsOf(1).ToggleLights();
    lightsOf(2).ToggleBeacons();
    RunFrames(1);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    // It is still night, and these frames give the automatic switching time to act. Lamps that
    // stay out after them show that the saved choice wins over the hour.
    RunFrames(3);
    EXPECT_FALSE(lightsOf(1).HasFlags(MachineLights::kLightsOn)) << "the truck in hand, put out at night";
    // Guards against the two trucks' flags being mixed up: only the second one had its beacon
    // turned on.
    EXPECT_FALSE(lightsOf(1).HasFlags(MachineLights::kBeacons));
    EXPECT_TRUE(lightsOf(2).HasFlags(MachineLights::kLightsOn)) << "the parked truck, lit by the night";
    EXPECT_TRUE(lightsOf(2).HasFlags(MachineLights::kBeacons)) << "and its beacon turned on";
}

TEST_F(FleetManagerTest, SaveWithNoMachineInTheWorldFallsBackToTheStartFleet) {
    SpawnFleet();
    // After the tear-down no machine is in the world, so the save below holds none that could be
    // placed.
    TearDownFleet();
    // Machine 3 only, at the depot, and an id that the catalogue does not know.
    fleet->GetFleetList().AddToDepot(*fleet->GetMachineRecord(3));
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    // Wipes the live lists, so that machine 3 can be at the depot afterwards only if the save put
    // it there.
    fleet->GetFleetList().ResetAll();

    SpawnFleet();
    EXPECT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    // The fallback fills in the world only; what the save says about the depot is still honoured.
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kAtDepot);
    EXPECT_TRUE(FleetManager::GetCurrentMachine());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(FleetManagerTest, SwitchHandsControlOverAndRefusesTheCurrentMachine) {
    SpawnFleet();
    Ref<Machine> first = fleet->GetMachineInstance(1);
    Ref<Machine> second = fleet->GetMachineInstance(2);
    fleet->SetCurrentMachine(first);
    // A switch to the machine already in control changes nothing and reports false.
    EXPECT_FALSE(fleet->SwitchToMachine(first, false, true));
    EXPECT_TRUE(fleet->SwitchToMachine(second, false, true));
    EXPECT_EQ(FleetManager::GetCurrentMachine(), second);
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
}

TEST_F(FleetManagerTest, CyclingSkipsMachinesThatAreNotDrivenAndHidden) {
    SpawnFleet();
    FleetList& list = fleet->GetFleetList();
    // Appended after the two trucks, the trailer gets index 2 of the list. The search works on
    // these indices, not on machine ids.
    list.Spawn(3, MachineRecord::kInUse, nullptr, true, {50, 0, 0}, Quaternion::Identity());
    ASSERT_EQ(list.inWorld.size(), 3u);
    // The implement (index 2) never takes control; after the last index the search wraps to the first truck.
    EXPECT_EQ(fleet->FindNextSwitchable(0), 1);
    // From index 1 the next is 2, the trailer, which is skipped; the search wraps and stops at 0.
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

    // Starts out true so that the check below proves the call writes false itself, even when no
    // switch takes place.
    bool farSwitch = true;
    // An implement that is not the controlled machine goes without a switch.
    EXPECT_TRUE(fleet->SendAway(3, FleetList::kDismiss, farSwitch));
    EXPECT_FALSE(farSwitch);
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 1);
    EXPECT_FALSE(list.GetMachineInWorld(3));

    // Machine 1 is the one in control, so control must pass to machine 2, the only other one left
    // in the world, before it can go.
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
    // Machine 3 was dismissed earlier in the test, so its id is known to the catalogue but no
    // longer belongs to the player.
    EXPECT_FALSE(TakeWarnings().empty());
}

TEST_F(FleetManagerTest, TheSwitchDistanceIsTakenFromWhereTheMachinesHaveDrivenNotWhereTheyWerePutDown) {
    SpawnFleet();
    fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
    TestHud& hud = *fleet->GetGameObject().GetComponent<TestHud>();
    // Put down 20 m apart, the second truck has driven 400 m off with its body, which its object does not follow.
    Transform& body = MachineOf(2).GetBodyTransform();
    // If body and object were the same transform, the move below would shift both and the test
    // could not tell which one the distance is measured from.
    ASSERT_NE(&body, &MachineOf(2).GetTransform());
    // Measured between the bodies the trucks are now some 420 m apart; measured between their
    // objects it would still be 20 m, which the test above shows to be a near switch.
    body.SetPosition(body.Position() + Vector3{400, 0, 0});

    // Starts out false here, the opposite of the test above, so that a true can only come from the
    // call.
    bool farSwitch = false;
    EXPECT_TRUE(fleet->SendAway(1, FleetList::kToDepot, farSwitch));
    EXPECT_TRUE(farSwitch);
    EXPECT_EQ(hud.loadingScreens, 1) << "a switch that far goes behind the loading screen";
    EXPECT_EQ(fleet->GetCurrentMachineTypeId(), 2);
}

TEST_F(FleetManagerTest, GrantingPutsMachinesOfTheStageAtTheDepot) {
    SpawnFleet();
    // Machine 3 asks for stage 2 and is not yet owned, so this call is the one that grants it.
    fleet->ReleaseMachine(2);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kAtDepot);
    EXPECT_EQ(fleet->GetMachineRecord(1)->state, MachineRecord::kInUse) << "an owned machine is not granted again";
    // Ids 4 and 5 name no stage in the catalogue. Asking for stage 0 as well shows that they are
    // held back for being hidden or a site machine, not for their stage.
    fleet->ReleaseMachine(0);
    EXPECT_EQ(fleet->GetMachineRecord(4)->state, MachineRecord::kNotOwned) << "hidden";
    EXPECT_EQ(fleet->GetMachineRecord(5)->state, MachineRecord::kNotOwned) << "a site machine";
    // Only machine 3 arrived, and the second call did not add it again.
    EXPECT_EQ(fleet->GetFleetList().atDepot.size(), 1u);
}

TEST_F(FleetManagerTest, AccountsTheTimeOfOwnedMachinesWhileInGame) {
    SpawnFleet();
    GameFlags::SetInGame(true);
    RunSeconds(10.5);
    EXPECT_GT(fleet->GetMachineRecord(1)->GetInUseTime(), 0.0f);
    EXPECT_EQ(fleet->GetMachineRecord(3)->GetInUseTime(), 0.0f) << "not owned";
    GameFlags::SetInGame(false);
    // The time reached so far is kept, so that the same 10.5 s run outside the game can be shown
    // to add nothing.
    const float held = fleet->GetMachineRecord(1)->GetInUseTime();
    RunSeconds(10.5);
    EXPECT_EQ(fleet->GetMachineRecord(1)->GetInUseTime(), held);
}

TEST_F(FleetManagerTest, TheIdleMachinesPromptIsScheduledOnceAndHoldsForAMachineLeftAlone) {
    // Prompts depend on the player's option, so the level is set before the prompt is scheduled.
    // The scheduler, too, must be running by then.
    GameOptions::SetPromptLevel(static_cast<std::int32_t>(HintLevel::Repeat));
    Spawn("TickScheduler: {}");
    RunFrames(2);
    SpawnFleet();
    fleet->ScheduleIdlePrompt();
    fleet->ScheduleIdlePrompt();
    // A reference to the scheduler's own list. The one task's condition is asked again after each
    // change to the records, without scheduling anew.
    const auto& tasks = TickScheduler::Instance()->GetTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->GetInterval(), FleetManager::kIdlePromptInterval);
    EXPECT_FALSE(tasks[0]->Holds());
    // Exactly at the threshold the condition is still false: the comparison is strict.
    fleet->GetMachineRecord(2)->SetTimeSinceControlled(FleetManager::kIdleSeconds);
    EXPECT_FALSE(tasks[0]->Holds()) << "more than the threshold is needed";
    fleet->GetMachineRecord(2)->SetTimeSinceControlled(FleetManager::kIdleSeconds + 1.0f);
    EXPECT_TRUE(tasks[0]->Holds());
    // The record's idle time is still above the threshold, so it is the machine's place alone that
    // turns the condition off.
    fleet->GetFleetList().Remove(2, FleetList::kToDepot);
    EXPECT_FALSE(tasks[0]->Holds()) << "a machine at the depot is not idle in the world";
}

TEST_F(FleetManagerTest, TheCatalogueSortsByStageLevelKindAndPriceButNotWhileMachinesAreOwned) {
    struct Entry {
        std::int32_t id, stage, level, kind, price;
    };
    // Safe to replace here because this test never spawns the fleet, so no machine in the world
    // refers to a record.
    fleet->records.clear();
    // The fields are id, stage, level, kind, price. Neighbours in the expected order differ in the
    // one field that should decide between them, and the ids run nearly backwards so that an
    // unsorted list cannot pass.
    for (const Entry& e : {Entry{1, 2, 1, 1, 10}, Entry{2, 1, 3, 1, 10}, Entry{3, 1, 1, 2, 10}, Entry{4, 1, 1, 4, 10},
                           Entry{5, 1, 1, 1, 50}, Entry{6, 1, 1, 1, 20}, Entry{7, 1, 1, 0, 1}}) {
        MachineRecord& record = fleet->records.emplace_back();
        record.id = e.id;
        record.requiredStage = e.stage;
        record.requiredLevel = e.level;
        record.kindFlags = e.kind;
        record.price = e.price;
    }
    ASSERT_TRUE(fleet->SortRecords());
    std::vector<std::int32_t> order;
    for (const MachineRecord& record : fleet->records) {
        order.push_back(record.id);
    }
    // Stage decides first, which puts 1 last, then level, which puts 2 before it. Among the rest
    // kind follows an order of its own, 1, 4, 2, 0, and not the numbers' order: 6 and 5, then 4, 3
    // and 7. Price splits the two of kind 1: 6 at 20 comes before 5 at 50.
    EXPECT_EQ(order, (std::vector<std::int32_t>{6, 5, 4, 3, 7, 2, 1}));

    // One owned machine is enough to refuse the sort.
    fleet->records[0].state = MachineRecord::kAtDepot;
    EXPECT_FALSE(fleet->SortRecords());
    EXPECT_EQ(fleet->records[0].id, 6);
}

/// Every spot search finds the same free pose, 40 m out.
struct SpotLocations final : Trackable, IMachineLocations {
    PoseValue spot{{40, 0, 40}, Quaternion::Identity()};
    // Makes the search for a free pose at a place fail, as if the place were crowded. The other
    // searches ignore it and still give the spot.
    bool full = false;

    std::optional<PoseValue> FindMachineSpawnPose(Machine&, int, const Vector3&) override { return spot; }
    std::optional<PoseValue> FindFreeMachinePose(const Ref<Location>&, Machine&, int, bool) override {
        return full ? std::nullopt : std::optional(spot);
    }
    std::optional<PoseValue> FindFreePoseAtDefault(Machine&) override { return spot; }
    std::optional<PoseValue> FindFreePoseInLocation(Machine&, const std::string&, int, int) override { return spot; }
    bool IsPoseFree(Machine&, const PoseValue&, bool) override { return true; }
    std::string LocationName(const Ref<Location>&) override { return "Depot"; }
    bool ContainsPoint(const Ref<Location>&, const Vector3&) override { return true; }
    bool RequiresPayment(const Ref<Location>&) override { return false; }
    std::vector<int> MachineIdsAt(const Ref<Location>&) override { return {}; }
    void ApplyStagesToMachine(MachineRecord&) override {}
    bool IsInJobSite(const Vector3&) override { return false; }
    // The places themselves are the location manager's.
    Ref<Location> Lookup(std::string_view name) override { return LocationManager::Lookup(name); }
    // Passes the search on to the real location manager and turns its "no pose" marker into an
    // empty optional, which is how this interface reports failure.
    std::optional<PoseValue> FindBoxInLocation(std::string_view name, bool fallback, const Vector3& size,
                                               const Vector3& centre) override {
        const PoseValue pose = LocationManager::Instance()->FindPoseInLocation(name, fallback, size, centre);
        return pose == Location::kNoPose ? std::nullopt : std::optional(pose);
    }
    void UpdateMachineLocation(MachineRecord& record, Location& location) override {
        LocationManager::Instance()->UpdateMachineLocation(record, location);
    }
};

// A square from 20 to 60 on both axes, whose middle (40, 0, 40) is the spot that the fake
// locations hand out.
constexpr std::string_view kPlaces = R"(name: Places
LocationManager:
  locations:
    - {name: Depot, kind: Depot, position: [40, 0, 40], outline: [[20, 0, 20], [60, 0, 20], [60, 0, 60], [20, 0, 60]]}
)";

class FleetAcquireTest : public FleetManagerTest {
protected:
    FleetAcquireTest() {
        Spawn(kPlaces);
        RunFrames(3);
        MachineServices::Get().locations = &spots;
        SpawnFleet();
        SaveSlotManager::GetCurrentGameState().AddMoney(1000000 - Money());
    }
    // The service points at a member of this fixture. This body runs before the members are
    // destroyed, so the pointer never outlives what it points at.
    ~FleetAcquireTest() override { MachineServices::Get().locations = {}; }

    static std::int32_t Money() { return SaveSlotManager::GetCurrentGameState().GetMoney(); }
    // The signed sum of one category's entries: costs count as negative and income as positive. A
    // charge booked twice shows up as double the amount.
    static std::int32_t Booked(LedgerCategory category) {
        std::int32_t total = 0;
        for (const LedgerEntry& entry : SaveSlotManager::GetCurrentGameState().GetData().GetLedger().GetEntries()) {
            total += entry.GetCategory() == category ? entry.GetAmount() : 0;
        }
        return total;
    }

    SpotLocations spots;
};

TEST_F(FleetAcquireTest, BuyingDeliversTheMachineToThePlaceAndChargesItsPriceOnce) {
    // The perks' discount is what the dealer charges, not the list price.
    PerkModifiers::Get().AddMachinePriceModifier(-0.1f);
    // Rounding here sends halves away from zero, while the game sends them to the even neighbour.
    // The two differ only on an exact half, which has a test of its own below.
    const auto price = static_cast<std::int32_t>(std::lround(EconomyManager::Get().GetMachinePrice(3).value));
    ASSERT_GT(price, 0) << "the economy prices from the fleet's catalogue";
    ASSERT_LT(price, EconomyManager::Get().GetMachinePrice(3).basis);
    ASSERT_TRUE(fleet->DeliverMachineTo(3, "Depot"));
    // Right after the delivery the record's state is the way the machine was acquired, so a bought
    // machine can be told from a rented one.
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, FleetList::kPurchase);
    RunFrames(2);
    const Vector3 at = MachineOf(3).GetBodyTransform().Position();
    // Height is set to zero on both sides, so only the distance over the ground counts. The slack
    // allows for the body sitting away from the machine's origin.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {40, 0, 40}), 8.0f) << "within a machine's length of the spot";
    EXPECT_EQ(Money(), 1000000 - price);
    EXPECT_EQ(Booked(LedgerCategory::MachinePurchase), -price);

    EXPECT_FALSE(fleet->DeliverMachineTo(3, "Depot")) << "an owned machine is not bought twice";
    EXPECT_EQ(Money(), 1000000 - price);
}

TEST_F(FleetAcquireTest, AMissingPlaceOrSpotSpawnsNothingAndChargesNothing) {
    // No place has this name, so the call fails at the lookup and reports a single error, before
    // any spot is searched.
    EXPECT_FALSE(fleet->DeliverMachineTo(3, "Atlantis"));
    EXPECT_EQ(TakeErrors().size(), 1u) << "the place is named";
    spots.full = true;
    EXPECT_FALSE(fleet->DeliverMachineTo(3, "Depot"));
    TakeErrors(); // the toast, which has no popup manager here
    // Lets a spawn that was only put off come through, so the checks below would catch a machine
    // that arrives late.
    RunFrames(2);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kNotOwned);
    EXPECT_FALSE(fleet->GetMachineInstance(3));
    EXPECT_EQ(fleet->GetFleetList().inWorld.size(), 2u);
    EXPECT_EQ(Money(), 1000000);
    EXPECT_EQ(Booked(LedgerCategory::MachinePurchase), 0);
}

// Held 4.5 s of an hour's period, a machine leased at 10,000 a period owes 12.5: the return charges the 12 that every
// screen offering it shows, halves going to the even neighbour, not 13.
TEST_F(FleetAcquireTest, RentingThenReturningChargesTheRentForTheTimeHeldAsShown) {
    ASSERT_TRUE(fleet->SpawnMachineAt(3, "Depot"));
    EXPECT_EQ(Money(), 1000000) << "renting costs nothing at once";
    EconomyManager& economy = EconomyManager::Get();
    economy.Start(1, 3600.0f, 0.0f, 1800.0f);
    // The time held is written directly instead of being played through: 10,000 x 4.5 / 3,600 =
    // 12.5.
    SaveSlotManager::GetCurrentGameState().GetMachineTypeStats(3).timeOwned = 4.5f;
    ASSERT_FLOAT_EQ(economy.GetLeasingFee(3).value, 10'000.0f);
    ASSERT_FLOAT_EQ(economy.GetRentSoFar(3).fee, 12.5f);
    EXPECT_EQ(economy.GetRentSoFar(3).charged, 12);
    // The rent falls due on the return, not on a timer, so this call is what books it.
    fleet->GetFleetList().Remove(3, FleetList::kReturnRented);
    EXPECT_EQ(Money(), 1000000 - 12);
    EXPECT_EQ(Booked(LedgerCategory::LeasingFee), -12);
    // The clock starts again at zero, so renting the machine a second time does not charge for the
    // first.
    EXPECT_EQ(SaveSlotManager::GetCurrentGameState().GetMachineTypeStats(3).timeOwned, 0.0f);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kNotOwned);
}

// A price or a sale value of a half is charged or paid as the screens show it, halves going to the even neighbour:
// 100,001 at half price is 50,000.5, and three quarters of 100,006 are 75,004.5.
TEST_F(FleetAcquireTest, BuyingAndSellingBookTheWholeMoneyThatTheScreensShow) {
    EconomyManager& economy = EconomyManager::Get();
    economy.Tuning().machinePriceFactor = 0.5f;
    // An odd price at a factor of 0.5 gives the half: 50,000.5 lies between 50,000 and 50,001, and
    // the even one is charged.
    fleet->GetMachineRecord(3)->price = 100001;
    ASSERT_FLOAT_EQ(economy.GetMachinePrice(3).value, 50'000.5f);
    ASSERT_TRUE(fleet->DeliverMachineTo(3, "Depot"));
    EXPECT_EQ(Booked(LedgerCategory::MachinePurchase), -50'000);

    // The factor goes back to 1 so that the sale is reckoned from the new price alone: 0.75 x
    // 100,006 = 75,004.5, paid as 75,004. Rounding halves up would give 75,005.
    economy.Tuning().machinePriceFactor = 1.0f;
    fleet->GetMachineRecord(3)->price = 100006;
    ASSERT_FLOAT_EQ(economy.GetMachineSaleValue(3).value, 75'004.5f);
    fleet->GetFleetList().Remove(3, FleetList::kSell);
    EXPECT_EQ(Booked(LedgerCategory::MachineSale), 75'004);
}

TEST_F(FleetAcquireTest, FromTheDepotAMachineComesOutAndCanBeSold) {
    // Put at the depot directly, without a purchase, so the balance is still untouched when the
    // machine is sold.
    fleet->GetFleetList().AddToDepot(*fleet->GetMachineRecord(3));
    ASSERT_TRUE(fleet->RequestMachineAt(3, "Depot", false, false));
    TakeErrors(); // the toast, which has no popup manager here
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kInUse);
    EXPECT_TRUE(fleet->GetMachineInstance(3));
    fleet->GetFleetList().Remove(3, FleetList::kToDepot);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kAtDepot);

    // Sold from the depot: paid, and nothing in the world to despawn.
    const auto value = static_cast<std::int32_t>(std::lround(EconomyManager::Get().GetMachineSaleValue(3).value));
    fleet->GetFleetList().Remove(3, FleetList::kSell);
    // The full balance plus the sale value also proves that fetching the machine and sending it
    // back cost nothing.
    EXPECT_EQ(Money(), 1000000 + value);
    EXPECT_EQ(Booked(LedgerCategory::MachineSale), value);
    EXPECT_EQ(fleet->GetMachineRecord(3)->state, MachineRecord::kNotOwned);
    EXPECT_TRUE(fleet->GetFleetList().atDepot.empty());
}

TEST_F(FleetAcquireTest, BuyingRentingAndSellingRedrawTheJobsOfferedForOwnedMachines) {
    Spawn("MissionManager: {}");
    Spawn("MissionOfferGenerator: {offerConfigs: [{minStage: 1, offersArea1: 1}]}");
    RunFrames(2);
    // The offer set above starts at stage 1, so the game is put at level 1 before any offers are
    // drawn.
    SaveSlotManager::GetCurrentGameState().GetData().level = 1;
    // A reference to the manager's live list: the lambdas below refill it and read it in place, so
    // they see each redraw.
    std::vector<std::shared_ptr<MissionData>>& offers = MissionManager::Instance()->GetOffers();
    // A regular offer stays; a job left from an earlier fleet is redrawn, and no definition offers it again.
    const auto offerStale = [&] {
        offers.clear();
        offers.push_back(std::make_shared<MissionData>());
        offers.back()->name = "regular";
        offers.push_back(std::make_shared<MissionData>());
        offers.back()->name = "stale_job";
        // Kind 0 is what marks this offer as a job for an owned machine; the regular one keeps its
        // default kind and so survives the redraw.
        offers.back()->missionKind = 0;
    };
    const auto offered = [&] {
        std::vector<std::string> names;
        for (const auto& offer : offers) {
            names.push_back(offer->name);
        }
        return names;
    };
    const std::vector<std::string> redrawn{"regular"};

    // The stale job is put back before each deal, because the one before has already cleared it
    // away. Each check therefore speaks for its own deal alone.
    offerStale();
    ASSERT_TRUE(fleet->DeliverMachineTo(3, "Depot"));
    EXPECT_EQ(offered(), redrawn) << "bought";
    offerStale();
    fleet->GetFleetList().Remove(3, FleetList::kSell);
    EXPECT_EQ(offered(), redrawn) << "sold";
    offerStale();
    ASSERT_TRUE(fleet->SpawnMachineAt(3, "Depot"));
    EXPECT_EQ(offered(), redrawn) << "rented";
    offerStale();
    spots.full = true;
    EXPECT_FALSE(fleet->DeliverMachineTo(2, "Depot"));
    TakeErrors();
    // Both offers are still there, so a redraw happens only once a deal has gone through.
    EXPECT_EQ(offered().size(), 2u) << "a purchase that failed changes nothing";
}

/// A machine with a 4 x 2 m load bed, which the fleet spawns under id 9.
constexpr std::string_view kBedMachine = R"(name: Bed Machine
InertiaTunedMachine: {machineKind: 1, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6,
                      record: {id: 9}}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - name: Bed
        MaterialContainer: {stateMask: 7, acceptedMaterials: [2, 4], capacity: 25, minCorner: [-1, 0, -2],
                            maxCorner: [1, 0, 2], cellCount: {col: 16, row: 8}, profileRowStart: 0.5,
                            profileRowEnd: 0.5, profileColumnStart: 0.5, profileColumnEnd: 0.5, profileCentre: 1}
)";

/// A mission that is loaded and gives the player machine 9.
struct MissionWithMachine final : Trackable, ILocationMissions {
    bool IsMissionLoaded() override { return true; }
    bool IsSpecialMissionLoaded() override { return false; }
    bool ChecksMissionArea() override { return false; }
    Ref<Location> GetMissionArea() override { return {}; }
    void EndBehindLoadingScreen(int) override {}
    // The id that the load-sale tests give their single record, so this mission claims that very
    // machine.
    int GetMissionMachineId() override { return 9; }
};

class FleetLoadSaleTest : public FleetAcquireTest {
protected:
    // The bed's prefab must be written before the first spawn, and the record takes id 9 here
    // because it is created blank along with the members.
    FleetLoadSaleTest() {
        Spawn("GroundTileManager: {}");
        WriteContent("test_fleet/bed_machine.prefab.yaml", kBedMachine);
        RunFrames(2);
        records[0].id = 9;
    }
    // The missions are held statically and would carry over into the next test.
    ~FleetLoadSaleTest() override { LocationManager::SetMissions({}); }

    /// Spawns machine 9 in the state, half full of material 2.
    MaterialContainer& Loaded(std::int32_t state) {
        // The list is this fixture's own, apart from the fleet manager's. The state says how the
        // machine was acquired, which decides later whether its load is paid for.
        EXPECT_TRUE(list.Spawn(9, state, nullptr, true, Vector3::Zero(), Quaternion::Identity()));
        RunFrames(2);
        MaterialContainer& bed = *records[0].machine->GetComponentInChildren<MaterialContainer>();
        bed.SetFillRatio(0.5f);
        return bed;
    }

    // Declared before the list, which keeps this vector's address and so needs it built first. The
    // vector must not grow while a test holds a reference to its one record.
    std::vector<MachineRecord> records{1};
    // The prefab lookup ignores the id it is given, as there is just the one machine to spawn.
    FleetList list{&records, [](std::int32_t) { return Resources::LoadPrefab("test_fleet/bed_machine"); }, {}};
};

TEST_F(FleetLoadSaleTest, AMachineLeavingTheWorldSellsItsLoadAndEmptiesItsBed) {
    MaterialContainer& bed = Loaded(FleetList::kPurchase);
    // Worked out before the sale, which empties the bed. The perks' capacity factor scales the
    // bed's volume to the amount that is paid for.
    const float amount = static_cast<float>(bed.GetVolume()) * PerkModifiers::Get().GetCapacityFactor();
    const auto value =
        static_cast<std::int32_t>(std::lround(EconomyManager::Get().GetMaterialSalePrice(2, amount).value));
    ASSERT_GT(value, 0);
    // Returns what was paid, which the balance and the ledger must then match.
    EXPECT_EQ(list.SellMachineLoads(records[0], FleetList::kToDepot), value);
    TakeErrors(); // the toast, which has no popup manager here
    EXPECT_EQ(Money(), 1000000 + value);
    EXPECT_EQ(Booked(LedgerCategory::MaterialSale), value);
    EXPECT_EQ(bed.GetVolume(), 0.0) << "the load does not come back with the machine";
    EXPECT_EQ(list.SellMachineLoads(records[0], FleetList::kToDepot), 0) << "an empty bed pays nothing";
}

TEST_F(FleetLoadSaleTest, TheRunningMissionsMachineAndAMissionMachineLoseTheirLoadUnpaid) {
    MissionWithMachine mission;
    LocationManager::SetMissions(&mission);
    MaterialContainer& bed = Loaded(FleetList::kPurchase);
    // The machine counts as bought, yet the running mission names id 9 as its own, and that is
    // enough to withhold the payment. The bed is emptied all the same.
    EXPECT_EQ(list.SellMachineLoads(records[0], FleetList::kToDepot), 0);
    EXPECT_EQ(bed.GetVolume(), 0.0);
    // Takes the machine out of the world, so that the same record can be spawned again in another
    // state.
    list.Remove(9, FleetList::kDismiss);

    // With no mission running, the kMission state given at the next spawn is the only reason left
    // to refuse payment.
    LocationManager::SetMissions({});
    MaterialContainer& other = Loaded(FleetList::kMission);
    EXPECT_EQ(list.SellMachineLoads(records[0], FleetList::kDismiss), 0) << "a mission's machine is not the player's";
    EXPECT_EQ(other.GetVolume(), 0.0);
    // Covers both halves of the test: neither load reached the balance.
    EXPECT_EQ(Money(), 1000000);
}

} // namespace
} // namespace sitework::test
