#include "career/achievements/achievement_catalogue.h"
#include "career/achievements/achievement_manager.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/physics_layer.h"
#include "locations/core/location.h"
#include "machines/core/linked_body_machine.h"
#include "machines/core/linked_body_part.h"
#include "machines/fleet/machine_progress_service.h"
#include "machines/machine_fixture.h"
#include "texts/machines.h"
#include "vehicle/core/vehicle_controller.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// Takes the count of the part it follows once a load has put the machine back, and counts how often it was told.
class CountFollower final : public MachineComponent {
public:
    Ref<CounterPart> source;
    int seen = -1;
    int told = 0;

    void OnMachineLoaded() override {
        seen = source->count;
        ++told;
    }

    static void DescribeFields(FieldTable<CountFollower>& fields) {
        fields.Inherit<MachineComponent>();
        fields.Add("source", &CountFollower::source);
    }
};
SITEWORK_MACHINE_PART(CountFollower);

Bytes FromHex(std::string hex) {
    std::erase(hex, ' ');
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST_F(MachineTest, TheTruckOfTheContentSetsUpIdleAndDrivesWhenActivated) {
    Machine& truck = *Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
    truck.Setup(nullptr);
    EXPECT_EQ(truck.GetControlKind(), Machine::kDrivenVehicle);
    EXPECT_EQ(truck.GetState(), Machine::kIdle);
    EXPECT_EQ(truck.GetPreviousState(), Machine::kDriving);
    EXPECT_EQ(truck.allowedStates, Machine::kDriving);
    EXPECT_EQ(&truck.GetBodyTransform(), truck.GetTransform().Find("Body").Get());
    EXPECT_EQ(truck.GetLocalPoints().size(), 4u);
    EXPECT_EQ(truck.GetRecord()->id, 1);
    EXPECT_TRUE(truck.GetBody()->IsKinematic()); // parts stay frozen while the machine is out of play

    truck.Activate();
    EXPECT_TRUE(truck.IsActive());
    EXPECT_EQ(truck.GetState(), Machine::kDriving);
    EXPECT_FALSE(truck.GetBody()->IsKinematic());
    EXPECT_EQ(truck.GetBodyTransform().GetGameObject().Layer(), 29);
}

TEST_F(MachineTest, EachPhaseTicksOnlyThePartsThatReplaceItAndMatchTheMachine) {
    Machine& truck = SpawnMachine(kTestTruck);
    auto& counter = PartOf<CountingPart>(truck, "Body/Counter");
    auto& fixedOnly = PartOf<FixedOnlyPart>(truck, "Body/Fixed Only");
    auto& hitched = PartOf<CountingPart>(truck, "Body/Hitched");
    EXPECT_EQ(truck.allowedStates, Machine::kDriving | Machine::kWorking); // the fixed-only part adds 4
    EXPECT_EQ(std::count(truck.Parts().UpdateParts().begin(), truck.Parts().UpdateParts().end(),
                         Ref<MachineComponent>(fixedOnly)),
              0);
    EXPECT_EQ(std::count(truck.Parts().FixedParts().begin(), truck.Parts().FixedParts().end(),
                         Ref<MachineComponent>(fixedOnly)),
              1);

    RunFrames(3);
    EXPECT_EQ(counter.updates, 0); // idle: nothing is ticked

    truck.Activate(); // driving, free
    RunFrames(3);
    EXPECT_GT(counter.updates, 0);
    EXPECT_GT(counter.lateUpdates, 0);
    EXPECT_GT(counter.fixedUpdates, 0);
    EXPECT_EQ(fixedOnly.fixedUpdates, 0); // works only in state 4
    EXPECT_EQ(hitched.updates, 0);        // works only with an implement
    EXPECT_EQ(hitched.fixedUpdates, 0);

    truck.GetBody()->SetKinematic(true); // stands still, so that it may change what it does
    ASSERT_TRUE(truck.SetState(Machine::kWorking));
    RunFixedSteps(2);
    EXPECT_EQ(fixedOnly.fixedUpdates, 2);

    GameFlags::SetPaused(true);
    const int updates = counter.updates;
    const int fixedUpdates = fixedOnly.fixedUpdates;
    RunFrames(3);
    GameFlags::SetPaused(false);
    EXPECT_EQ(counter.updates, updates);
    EXPECT_EQ(fixedOnly.fixedUpdates, fixedUpdates);
}

TEST_F(MachineTest, StatesChangeThroughTheChecksAndEveryPartIsTold) {
    Machine& truck = SpawnMachine(kTestTruck);
    auto& counter = PartOf<CountingPart>(truck, "Body/Counter");
    auto& gate = PartOf<GatePart>(truck, "Body/Gate");
    truck.Activate();
    truck.GetBody()->SetKinematic(true);
    counter.stateChanges.clear();

    EXPECT_FALSE(truck.SetState(Machine::kDriving)); // already so
    EXPECT_TRUE(truck.CycleState());
    EXPECT_EQ(truck.GetState(), Machine::kWorking);
    EXPECT_TRUE(truck.CycleState()); // wraps to driving, never to idle
    EXPECT_EQ(truck.GetState(), Machine::kDriving);
    EXPECT_THAT(counter.stateChanges, ElementsAre(Pair(2, 4), Pair(4, 2)));

    gate.refusing = true;
    EXPECT_FALSE(truck.States().CanEnter(Machine::kWorking));
    EXPECT_EQ(truck.GetState(), Machine::kDriving);
    EXPECT_EQ(truck.States().RefusalReason(), Localization::GetText(text::kStateChangeBlocked) + "\nThe bed is up");
    EXPECT_THAT(hud->toasts, testing::Contains(truck.States().RefusalReason()));

    EXPECT_TRUE(truck.CanBeLeft());
    gate.leavable = false;
    EXPECT_FALSE(truck.CanBeLeft());
    EXPECT_EQ(truck.GetBlockReason(), "The door is open");
    gate.leavable = true;

    truck.GetBody()->SetKinematic(false);
    truck.GetBody()->useGravity = false;
    truck.GetBody()->SetVelocity({0, 0, 2.5f}); // 9 km/h: moving
    RunFrames(1);
    EXPECT_FALSE(truck.CanBeLeft());
    EXPECT_EQ(truck.GetBlockReason(), Localization::GetText(text::kMachineStillMoving));
    EXPECT_FALSE(truck.CheckStateChange(Machine::kWorking));
}

TEST_F(MachineTest, CyclingWithNoWorkingStateAllowedAnswersFalse) {
    Machine& truck = SpawnMachine(kTestTruck);
    truck.Activate();
    truck.allowedStates = Machine::kIdle; // nothing from 2 up: the search for the next state would never end
    EXPECT_FALSE(truck.CycleState());
    EXPECT_EQ(truck.GetState(), Machine::kDriving);
}

TEST_F(MachineTest, DeactivatingFreezesTheMachineAndPutsItsCollidersOutOfPlay) {
    Machine& truck = SpawnMachine(kTestTruck);
    truck.Activate();
    RunFrames(1); // the fleet takes the machine's callbacks at its next dispatch
    EXPECT_EQ(fleet->UpdateCount(), 1u);

    truck.Deactivate();
    RunFrames(1);
    EXPECT_FALSE(truck.IsActive());
    EXPECT_EQ(truck.GetState(), Machine::kIdle);
    EXPECT_EQ(truck.GetPreviousState(), Machine::kDriving);
    EXPECT_TRUE(truck.GetBody()->IsKinematic());
    EXPECT_EQ(truck.GetBodyTransform().GetGameObject().Layer(), 11);
    EXPECT_EQ(fleet->UpdateCount(), 0u);

    truck.Activate(); // back in the state it was left in
    EXPECT_EQ(truck.GetState(), Machine::kDriving);
}

TEST_F(MachineTest, AMachineResetWhileOutOfPlayIsDrivenOnceItIsTakenAgain) {
    Machine& truck = SpawnMachine(kTestTruck);
    truck.Activate();
    ASSERT_TRUE(truck.SetState(Machine::kWorking));
    truck.Deactivate();

    // A job puts a machine that stands on its ground back to its parked poses while the player drives another.
    truck.ResetState();
    EXPECT_EQ(truck.GetState(), Machine::kIdle);
    EXPECT_EQ(truck.GetPreviousState(), Machine::kDriving);
    truck.Activate();
    EXPECT_EQ(truck.GetState(), Machine::kDriving);

    // The machine in play goes to its default state at once.
    ASSERT_TRUE(truck.SetState(Machine::kWorking));
    truck.ResetState();
    EXPECT_EQ(truck.GetState(), Machine::kDriving);
    EXPECT_EQ(truck.GetPreviousState(), Machine::kWorking);
}

TEST_F(MachineTest, TeleportPlacesTheBodyByTheFootprintOrTheRear) {
    Machine& truck = SpawnMachine(kTestTruck);
    const Quaternion facingEast = Quaternion::Euler(0, 90, 0);

    truck.Teleport(Machine::kExactPosition, Machine::kMove, {10, 0, 5}, facingEast);
    EXPECT_TRUE(Vector3::Distance(truck.GetPosition(), {10, 0, 5}) < 1e-4f);
    EXPECT_TRUE(Quaternion::Angle(truck.GetRotation(), facingEast) < 0.01f);
    // The parts come along: the counter still stands where it stood on the body.
    EXPECT_TRUE(Vector3::Distance(PartOf<CountingPart>(truck, "Body/Counter").GetTransform().Position(),
                                  truck.GetPosition()) < 1e-4f);

    // From the rear: the pivot stands half the bounds' length (8.3 m) ahead of the given point.
    truck.Teleport(Machine::kFromRear, Machine::kMove, {0, 0, 0}, facingEast);
    EXPECT_TRUE(Vector3::Distance(truck.GetPosition(), {4.15f, 0, 0}) < 1e-3f) << truck.GetPosition().x;

    // By default the footprint's centre, straight under the pivot here, lands on the point.
    truck.Teleport(Machine::kReset, Machine::kMove, {-3, 0, 2}, Quaternion::Identity());
    EXPECT_TRUE(Vector3::Distance(truck.GetPosition(), {-3, 0, 2}) < 1e-4f);
    EXPECT_EQ(truck.GetPreviousState(), truck.GetDefaultState());
}

TEST_F(MachineTest, AMachineBroughtToAPlaceIsNotSetDownOnTheMachineInHand) {
    // The player's truck was put at the yard's first spot; a second truck is brought to the yard after it.
    const PoseValue first{{30, 0, 0}, Quaternion::Identity()};
    const PoseValue second{{60, 0, 0}, Quaternion::Identity()};
    Location yard;
    yard.AddSpawnPoses(std::vector{first, second});
    Machine& inHand = SpawnMachine(kTestTruck);
    inHand.Activate();
    Machine& brought = SpawnMachine(kTestTruck);
    inHand.Teleport(Machine::kReset | Machine::kFromRear, Machine::kMove, first.position, first.rotation);
    ASSERT_EQ(inHand.GetBodyTransform().GetGameObject().Layer(), PhysicsLayer::ActiveMachine);

    EXPECT_EQ(yard.FindFreeMachinePose(brought, false, true), second);
    // Put at a free spot once more, the truck in hand is in no one's way where it stands.
    EXPECT_EQ(yard.FindFreeMachinePose(inHand, false, true), first);
    // Asked for that very spot, the brought truck is refused and the player is told.
    EXPECT_FALSE(brought.PlaceAt(false, 0, inHand.GetPosition(), first.rotation));
    EXPECT_THAT(hud->toasts, ElementsAre(Localization::GetText(text::kNoFreeSpot)));
    RunFrames(1); // the footprint that the search left on the second spot goes with its frame
    EXPECT_TRUE(brought.PlaceAt(false, 0, second.position, second.rotation));
}

TEST_F(MachineTest, SpeedIsMeasuredWhileDrivingAndTheOdometerCountsTheDistance) {
    Machine& truck = SpawnMachine(kTestTruck);
    auto& vehicle = PartOf<VehicleController>(truck, "Body");
    truck.Activate();
    Rigidbody& body = *truck.GetBody();
    body.useGravity = false;
    body.SetVelocity({0, 0, 10});
    RunFrames(1);
    EXPECT_NEAR(truck.GetSpeedKmh(), 36.0f, 0.1f);
    EXPECT_NEAR(truck.GetDisplaySpeed().second, 36.0f * 0.621371f, 0.1f);
    EXPECT_TRUE(truck.IsMoving());

    truck.SetSpeedLimit(20);
    EXPECT_TRUE(vehicle.GetSpeedLimitRequest());
    EXPECT_TRUE(truck.IsOverSpeedLimit());
    truck.SetSpeedLimit(0);
    EXPECT_FALSE(vehicle.GetSpeedLimitRequest());
    EXPECT_FALSE(truck.IsOverSpeedLimit());

    MachineTypeStats& stats = SaveSlotManager::GetCurrentGameState().GetMachineTypeStats(truck.GetRecord()->id);
    const float before = stats.distance;
    RunSeconds(1);
    EXPECT_NEAR(stats.distance - before, 10.0f, 1.0f);

    // A jump of a metre or more between two ticks is not driven distance.
    const float afterDriving = stats.distance;
    truck.GetBodyTransform().SetPosition(truck.GetPosition() + Vector3{0, 0, 50});
    RunFrames(1);
    EXPECT_LT(stats.distance - afterDriving, 1.0f);

    body.SetKinematic(true);
    truck.SetState(Machine::kWorking); // at work the speed reads 0, even while it rolls
    body.SetKinematic(false);
    body.SetVelocity({0, 0, 10});
    RunFrames(1);
    EXPECT_EQ(truck.GetSpeedKmh(), 0.0f);
}

/// Asks for the machine's speed in every physics step, as a check or a trace in a step does, and speeds the body up.
class SpeedAskingPart final : public Behaviour {
public:
    Ref<Machine> machine;
    bool asks = false;

private:
    void FixedUpdate() override {
        if (asks) {
            static_cast<void>(machine->GetSpeedKmh());
        }
        Rigidbody& body = *machine->GetBody();
        body.SetVelocity(body.Velocity() + Vector3{0, 0, 0.5f});
    }
};

TEST_F(MachineTest, AskingForTheSpeedInAStepChangesNoLaterReading) {
    // Frames of 1/30 s hold one step or two: what is read after a frame must be the speed after its last step,
    // whether or not anything asked in a step before.
    const auto readings = [&](bool asks) {
        Machine& truck = SpawnMachine(kTestTruck);
        truck.Activate();
        truck.GetBody()->useGravity = false;
        SpeedAskingPart& part = truck.GetGameObject().AddComponent<SpeedAskingPart>();
        part.machine = &truck;
        part.asks = asks;
        std::vector<float> kmh;
        for (int frame = 0; frame < 6; ++frame) {
            RunFrames(1);
            kmh.push_back(truck.GetSpeedKmh());
            EXPECT_NEAR(kmh.back(),
                        Vector3::Dot(truck.GetBody()->Velocity(), truck.GetBodyTransform().Forward()) * 3.6f, 1e-4f)
                << "frame " << frame << (asks ? ", asked in the steps" : "");
        }
        // Three frames are five steps: the next run's frames hold their steps as this one's did.
        Destroy(&truck.GetGameObject());
        RunFrames(3);
        return kmh;
    };
    const std::vector<float> asked = readings(true);
    EXPECT_EQ(asked, readings(false));
}

TEST_F(MachineTest, DrivingPastTheTargetSpeedCompletesTheTopSpeedAchievement) {
    AchievementManager& achievements = AchievementManager::Get();
    achievements.Initialise(AchievementCatalogue::Defaults());
    const MachineProgressService service; // what the fleet puts in while it lives
    Machine& truck = SpawnMachine(kTestTruck);
    truck.Activate();
    Rigidbody& body = *truck.GetBody();
    body.useGravity = false;
    body.SetVelocity({0, 0, 10});
    RunFrames(2);
    ASSERT_GT(achievements.GetSpeedTarget(), truck.GetSpeedKmh());
    EXPECT_FALSE(achievements.IsCompleted(AchievementId::TopSpeed));
    body.SetVelocity({0, 0, achievements.GetSpeedTarget() / 3.6f + 5.0f});
    RunFrames(2);
    EXPECT_TRUE(achievements.IsCompleted(AchievementId::TopSpeed));
}

// The layout: id, fleet state, five timers; active, position, rotation, machine state, condition; then the part
// states in part order, each its class name, its part's id and its own data.
TEST_F(MachineTest, SavesItsPoseAndPartStatesAndComesBackFromThem) {
    Machine& truck = SpawnMachine(kTestTruck);
    truck.GetRecord()->state = MachineRecord::kInUse;
    PartOf<CounterPart>(truck, "Body/Saver").count = 42;
    truck.GetRecord()->CreateSaveRecord();
    BinaryWriter writer;
    truck.GetRecord()->saveRecord.Write(writer);
    EXPECT_EQ(writer.TakeBytes(),
              FromHex("01000000 02000000 00000000 00000000 00000000 00000000 00000000"
                      " 00"                                  // not active
                      " 00000000 00000000 00000000"          // at the origin
                      " 00000000 00000000 00000000 0000803F" // unturned
                      " 02000000 0000803F"                   // back to driving; new
                      " 08000000"
                      " 0F000000 47616D655374617465526563 6F7264 01000000 01000000" // the body's plain part
                      " 12000000 436F75706C696E67506F696E745374617465 28000000 28000000 00000000 00000000" // free hitch
                      " 0C000000 436F756E7465725374617465 07000000 07000000 2A000000"     // the saver, 42
                      " 11000000 436172676F486F6C6465725265636F7264 32000000 32000000 00" // an empty bed
                      " 0F000000 47616D655374617465526563 6F7264 05000000 05000000"
                      " 09000000 44656E745374617465 5A000000 5A000000 00000000"                 // no dents
                      " 11000000 436F6E74726F6C56616C75655374617465 5F000000 5F000000 0000003F" // half a tank
                      " 0C000000 466C6167536574537461 7465 5B000000 5B000000 00000000"));       // the lamps, all off

    MachineSaveState saved = truck.GetRecord()->saveRecord;
    saved.machineState = Machine::kWorking;
    saved.condition = 0.25f;
    Machine& copy = SpawnMachine(kTestTruck, &saved);
    EXPECT_EQ(PartOf<CounterPart>(copy, "Body/Saver").count, 42);
    EXPECT_EQ(copy.GetPreviousState(), Machine::kWorking);
    EXPECT_EQ(copy.GetRecord()->GetCondition(), 0.25f);
    copy.Activate();
    EXPECT_EQ(copy.GetState(), Machine::kWorking);
}

/// A part that follows another, with no id of its own and ahead of it in part order, is told of the load once every
/// part has read its state back, and finds what it follows as saved; nothing tells it where no load took place.
TEST_F(MachineTest, AFollowerIsPutInPlaceOnceEveryPartOfALoadedMachineIsBack) {
    const std::string yaml = std::string(kTestTruck) +
                             "      - {name: Follower, CountFollower: {stateMask: 6, order: 10, source: ../Saver}}\n";
    Machine& truck = SpawnMachine(yaml);
    EXPECT_EQ(PartOf<CountFollower>(truck, "Body/Follower").told, 0);
    PartOf<CounterPart>(truck, "Body/Saver").count = 42;
    MachineSaveState saved = SavedAndReadBack(truck);

    Machine& copy = SpawnMachine(yaml, &saved);
    const CountFollower& follower = PartOf<CountFollower>(copy, "Body/Follower");
    EXPECT_EQ(follower.seen, 42);
    EXPECT_EQ(follower.told, 1);
}

TEST_F(MachineTest, APartThatFailsToSaveLosesOnlyItsOwnState) {
    Machine& truck = SpawnMachine(R"(name: Broken Truck
prefab: machines/flatbed_truck
overrides:
  Body:
    children:
      - {name: Broken, FailingPart: {stateMask: 2, id: 3, order: 10}}
      - {name: Saver, CounterPart: {stateMask: 2, id: 7, order: 20}}
)");
    truck.GetRecord()->state = MachineRecord::kInUse;
    truck.GetRecord()->CreateSaveRecord();
    EXPECT_EQ(TakeErrors().size(), 1u);
    const PartStateTable& states = truck.GetRecord()->saveRecord.partStates;
    EXPECT_FALSE(states.Contains(3));
    EXPECT_TRUE(states.Contains(1));
    EXPECT_TRUE(states.Contains(7)); // after the broken one, still saved
}

TEST_F(MachineTest, ADespawnedMachineRunsNoCountdownAndHearsNoMoreOrders) {
    Machine& truck = SpawnMachine(kTestTruck);
    const Ref<MachineRecord> record = truck.GetRecord();
    record->state = MachineRecord::kAtSite;
    truck.Activate();
    EventChannelRegistry::MachineLocationChanged.Raise(nullptr, MachineLocationChangedArgs(record, nullptr, false));
    EXPECT_TRUE(truck.Activation().IsLocationCountdownRunning());
    EXPECT_FALSE(hud->toasts.empty());

    const Ref<Machine> handle = truck;
    truck.Despawn();
    EXPECT_FALSE(truck.Activation().IsLocationCountdownRunning());
    EventChannelRegistry::MachineLocationChanged.Raise(nullptr, MachineLocationChangedArgs(record, nullptr, false));
    EXPECT_FALSE(truck.Activation().IsLocationCountdownRunning());
    RunFrames(1);
    EXPECT_FALSE(handle);
}

TEST_F(MachineTest, ALinkedBodyMachineStandsWhereItsBodyIs) {
    Machine& plant = SpawnMachine(R"(name: Mixing Plant
LinkedBodyMachine: {machineKind: 8, linkedBody: Drum, allowedStates: 4, record: {id: 40}}
children:
  - name: Drum
    position: [0, 2, 3]
    Rigidbody: {mass: 4}
    BoxCollider: {size: 2}
    LinkedBodyPart: {stateMask: 4, linkedObject: .}
)");
    TakeWarnings(); // it has no bounds collider
    EXPECT_EQ(plant.GetControlKind(), Machine::kStationaryMachine);
    EXPECT_EQ(&plant.GetBodyTransform(), plant.GetTransform().Find("Drum").Get());
    EXPECT_EQ(plant.GetPosition(), Vector3(0, 2, 3));
    plant.Activate();
    EXPECT_EQ(plant.GetState(), Machine::kWorking);
    // The part keeps its body to itself: the machine does not release it.
    EXPECT_TRUE(PartOf<LinkedBodyPart>(plant, "Drum").ManagesOwnPhysics());
}

} // namespace
} // namespace sitework::test
