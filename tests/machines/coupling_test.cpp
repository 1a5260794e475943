#include "camera_input/input/input_axis_mapper.h"
#include "career/save/save_file_store.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/sphere_collider.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/coupling/implement_coupling_point.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/drive/cruise_control.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/fleet_fixture.h"
#include "machines/machine_fixture.h"
#include "machines/parts/track_input_relay.h"
#include "support/outdoor_scene.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/wheel_state.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

namespace sitework::test {
namespace {

/// The truck of the game's content with the low-loader's tow eye just behind its jaw coupling, on flat ground.
constexpr std::string_view kFleetYaml = R"(name: Fleet
FleetManager:
  prefabFolder: machines/
  machineIdNames:
    - {id: 1, name: flatbed_truck}
    - {id: 4, name: low_loader}
    - {id: 3, name: wheel_loader}
    - {id: 2, name: tracked_excavator}
    - {id: 5, name: crawler_dozer}
  records:
    - {id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 4, kindFlags: 1, footprintSize: [2.6, 2.2, 10.3]}
    - {id: 3, kindFlags: 1, footprintSize: [2.9, 3.5, 8.0]}
    - {id: 2, kindFlags: 1, footprintSize: [3.0, 3.4, 7.5]}
    - {id: 5, kindFlags: 1, footprintSize: [3.5, 3.2, 6.2]}
  startFleet:
    - {id: 1, position: [0, 0, 0]}
    - {id: 4, position: [0, 0, -11.1]}
    - {id: 3, position: [12, 0, -9.6]}
    - {id: 2, position: [-12, 0, -9.6]}
    - {id: 5, position: [24, 0, -9.6]}
TestHud: {}
TestLocations: {}
)";

constexpr std::string_view kHitch = "Body/Hitch";
constexpr std::string_view kTowEye = "Body/Tow Eye";

class CouplingTest : public FleetTest {
protected:
    CouplingTest() {
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        LoadFleet(kFleetYaml);
        SpawnFleet();
    }

    void SpawnFleet() {
        FleetTest::SpawnFleet();
        fleet->SetCurrentMachine(fleet->GetMachineInstance(1)); // the player drives the truck
        RunSeconds(0.5);                                        // both settle on their wheels and their reaches meet
    }

    Machine& Truck() { return *fleet->GetMachineInstance(1); }
    Machine& Loader() { return *fleet->GetMachineInstance(3); }
    MachineSpawnZone& Deck() { return PointOf<MachineSpawnZone>(Trailer(), "Body/Deck"); }
    /// Up the ramps onto the deck, as the player would drive it.
    void DriveLoaderOnto() {
        Loader().GetBodyTransform().SetPosition(Deck().GetTransform().TransformPoint({0, 0.3f, 0.5f}));
        RunFixedSteps(3);
    }
    Machine& Trailer() { return *fleet->GetMachineInstance(4); }
    HostCouplingPoint& Hitch() { return PointOf<HostCouplingPoint>(Truck(), kHitch); }
    ImplementCouplingPoint& TowEye() { return PointOf<ImplementCouplingPoint>(Trailer(), kTowEye); }
    template <class T>
    static T& PointOf(Machine& machine, std::string_view path) {
        return *machine.GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }

    /// Pulls the truck forward at a walking pace, as its drive would, turning at `turnRate` radians a second.
    void Tow(double seconds, float speed, float turnRate = 0) {
        for (int step = 0; step < static_cast<int>(seconds * 50); ++step) {
            Rigidbody& body = *Truck().GetBody();
            body.SetVelocity(Truck().GetBodyTransform().Forward() * speed);
            if (turnRate != 0) {
                body.SetAngularVelocity(Vector3::Up() * turnRate);
            }
            RunFixedSteps(1);
        }
    }

    /// A tracked machine driven straight at the ramps from behind, both tracks held forward, climbs them at its
    /// creeping pace and comes onto the deck: its tracks have the pull for the ramps' grade.
    void ExpectToClimbOntoTheDeck(Machine& machine) {
        InputAxisMapper mapper([] { return false; });
        MachineInput::Get().axes = &mapper;
        const Transform& body = Trailer().GetBodyTransform();
        machine.GetBodyTransform().SetPosition(body.TransformPoint({0, 0.2f, -13.0f}));
        machine.GetBodyTransform().SetRotation(body.Rotation());
        fleet->SetCurrentMachine(&machine);
        RunSeconds(1);
        mapper.SetVirtualAxis(TrackInputRelay::kLeftAxis, 1.0f);
        mapper.SetVirtualAxis(TrackInputRelay::kRightAxis, 1.0f);
        for (int second = 0; second < 12 && body.InverseTransformPoint(machine.GetPosition()).z < -2.5f; ++second) {
            RunSeconds(1);
        }
        const Vector3 at = body.InverseTransformPoint(machine.GetPosition());
        EXPECT_GT(at.z, -3.0f) << "its middle is over the deck, which ends 4.8 m behind the trailer's";
        EXPECT_NEAR(at.y, 1.1f, 0.15f) << "standing on the deck";
        MachineInput::Get().axes = nullptr;
    }

    /// A machine parked on its bay rides on the deck as a load: the truck on its pedal tows the low-loader off as
    /// briskly as an empty one (29 km/h after six seconds), and once let go the machine stands on its tracks again.
    /// `reloaded`: the rig is saved parked and hitched and the game loaded again before it drives off, and the machine
    /// is parked on its bay again as the game comes into play.
    void ExpectTowedAtTheTrucksPace(std::int32_t machineId, bool reloaded = false) {
        InputAxisMapper mapper([] { return false; });
        MachineInput::Get().axes = &mapper;
        {
            Machine& machine = *fleet->GetMachineInstance(machineId);
            machine.GetBodyTransform().SetPosition(Deck().GetTransform().TransformPoint({0, 0.3f, 0}));
            machine.GetBodyTransform().SetRotation(Trailer().GetBodyTransform().Rotation());
            RunFixedSteps(3);
            ASSERT_TRUE(Deck().Park(machine));
            Hitch().ToggleCoupling();
        }
        if (reloaded) {
            const Vector3 bay = fleet->GetMachineInstance(machineId)->GetPosition();
            ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
            TearDownFleet();
            SpawnFleet();
            EventChannelRegistry::InGameChanged.Raise(nullptr, InGameChangedArgs(true));
            Machine& machine = *fleet->GetMachineInstance(machineId);
            ASSERT_TRUE(machine.IsParked());
            EXPECT_TRUE(Deck().IsParked(machine));
            EXPECT_EQ(machine.GetTransform().Parent().Get(), &Deck().GetTransform());
            EXPECT_LT(Vector3::Distance(machine.GetPosition(), bay), 0.05f) << "back on its bay";
            ASSERT_TRUE(Hitch().IsCoupled()) << "the low-loader is on the truck's hitch again";
        }
        Machine& machine = *fleet->GetMachineInstance(machineId);
        const auto wheels =
            machine.GetBodyTransform().GetGameObject().GetComponent<VehicleController>()->GetWheelStates();
        RunSeconds(0.5);
        EXPECT_TRUE(std::ranges::none_of(wheels, &WheelState::grounded)) << "its wheels' rays are off on its bay";
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1.0f);
        RunSeconds(6);
        EXPECT_GT(Truck().GetAbsSpeedKmh(), 25.0f);
        EXPECT_TRUE(Deck().IsParked(machine));

        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, -1.0f); // braked to a stand, and the machine let go
        for (int second = 0; second < 10 && Truck().GetAbsSpeedKmh() > 0.5f; ++second) {
            RunSeconds(1);
        }
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0.0f);
        RunSeconds(1);
        Deck().ToggleParking(machine);
        RunSeconds(1);
        EXPECT_TRUE(std::ranges::all_of(wheels, &WheelState::grounded)) << "it stands on its tracks on the deck";
        EXPECT_NEAR(Trailer().GetBodyTransform().InverseTransformPoint(machine.GetPosition()).y, 1.0f, 0.15f);
        MachineInput::Get().axes = nullptr;
    }
};

TEST_F(CouplingTest, PointsInReachLinkAndTheHostMovesOntoTheImplement) {
    ASSERT_TRUE(Hitch().HasCandidate());
    EXPECT_EQ(Hitch().GetCandidate().Get(), &TowEye());
    EXPECT_EQ(TowEye().GetCandidate().Get(), &Hitch());

    const Vector3 trailerBefore = Trailer().GetPosition();
    const Vector3 eye = TowEye().GetTransform().Position();
    Hitch().ToggleCoupling();

    EXPECT_TRUE(Hitch().IsCoupled());
    EXPECT_TRUE(TowEye().IsCoupled());
    EXPECT_EQ(Hitch().GetPartner().Get(), &TowEye());
    EXPECT_LT(Vector3::Distance(Hitch().GetTransform().Position(), eye), 1e-3f); // the host came to it
    EXPECT_LT(Vector3::Distance(Trailer().GetPosition(), trailerBefore), 1e-4f);
    EXPECT_EQ(Truck().GetCouplingFlags(), Machine::kHasImplement);
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kOnHost);
    EXPECT_EQ(Truck().GetImplement().Get(), &Trailer());
    EXPECT_TRUE(Trailer().IsActive());
    ASSERT_TRUE(TowEye().GetJoint());
    EXPECT_EQ(TowEye().GetJoint()->ConnectedBody(), Truck().GetBody());
}

TEST_F(CouplingTest, TheTrailerIsTowedOnItsHitchAndLetGoWhereItStands) {
    Hitch().ToggleCoupling();
    const Vector3 start = Trailer().GetPosition();
    Tow(6, 2.0f);
    const float gap = Vector3::Distance(Hitch().GetTransform().Position(), TowEye().GetTransform().Position());
    EXPECT_LT(gap, 0.05f);
    EXPECT_GT(Vector3::Distance(Trailer().GetPosition(), start), 10.0f);
    EXPECT_LT(std::abs(Trailer().GetPosition().x), 0.3f); // it tracks straight behind

    Hitch().ToggleCoupling(); // the prop leg goes down first
    RunSeconds(3);
    Hitch().ToggleCoupling();
    EXPECT_FALSE(Hitch().IsCoupled());
    EXPECT_FALSE(TowEye().IsCoupled());
    EXPECT_FALSE(TowEye().GetJoint());
    EXPECT_EQ(Truck().GetCouplingFlags(), Machine::kFree);
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kFree);
    EXPECT_FALSE(Trailer().IsActive());
    const Vector3 dropped = Trailer().GetPosition();
    Tow(3, 2.0f);
    EXPECT_LT(Vector3::Distance(Trailer().GetPosition(), dropped), 0.05f);
    EXPECT_FALSE(Hitch().HasCandidate()); // out of reach
}

/// The trailer's wheels hang on their axles' pins on a rocking bogie: towed, each stays at its hub, free to turn only
/// about its axle, and all four roll on the ground, though the truck's jaw holds the trailer's nose higher than it
/// stands on its own.
TEST_F(CouplingTest, TheTrailersWheelsRollOnTheirAxlesPinsAsItIsTowed) {
    Hitch().ToggleCoupling();
    const Transform& body = Trailer().GetBodyTransform();
    Tow(6, 2.0f);
    const float rolling = Trailer().GetBody()->Velocity().Magnitude() / 0.38f;
    ASSERT_GT(rolling, 4.0f);
    for (const char* wheel : {"Front Left", "Front Right", "Rear Left", "Rear Right"}) {
        const Transform& at = *body.Find(fmt::format("{} Wheel", wheel));
        const Transform& pin = *body.Find(fmt::format("Bogie/{}", wheel));
        EXPECT_LT(Vector3::Distance(at.Position(), pin.Position()), 0.02f) << wheel << " stays on its pin";
        EXPECT_LT(Vector3::Angle(at.Right(), body.Right()), 1.0f) << wheel << " turns only about its axle";
        const Vector3 turning = at.GetGameObject().GetComponent<Rigidbody>()->AngularVelocity();
        EXPECT_NEAR(Vector3::Dot(turning, body.Right()), rolling, rolling * 0.05f) << wheel << " rolls as it goes";
    }
}

/// Towed with a machine parked on its deck, the trailer's frame settles on its joints but stays well clear of its
/// tyres: one that came down onto them would be rubbed by them as they turn, and hold the tow back.
TEST_F(CouplingTest, TheLoadedTrailersFrameStaysClearOfItsTyresAsItIsTowed) {
    Hitch().ToggleCoupling();
    DriveLoaderOnto();
    Deck().ToggleParking(Loader());
    ASSERT_TRUE(Loader().IsParked());
    const Transform& body = Trailer().GetBodyTransform();
    const BoxCollider& frame = *body.GetGameObject().GetComponent<BoxCollider>();
    const float underside = frame.Center().y - frame.Size().y / 2;
    float nearest = std::numeric_limits<float>::infinity();
    for (int step = 0; step < 4 * 50; ++step) {
        Tow(1.0 / 50, 2.0f);
        for (const char* wheel : {"Front Left", "Front Right", "Rear Left", "Rear Right"}) {
            const GameObject& tyre = body.Find(fmt::format("{} Wheel", wheel))->GetGameObject();
            const float top = body.InverseTransformPoint(tyre.GetTransform().Position()).y +
                              tyre.GetComponent<SphereCollider>()->Radius();
            nearest = std::min(nearest, underside - top);
        }
    }
    EXPECT_GT(nearest, 0.1f) << "metres between the frame and the nearest tyre";
}

/// Parked, the trailer's frame is held still: its bogie and wheels are held with it, since on their locked pins they
/// could give way to nothing. Pressed between the frame and ground that rises a little under them, as a trailer
/// standing on its own presses its front wheels once its frame has tipped onto them, they were flung off.
TEST_F(CouplingTest, AParkedTrailersWheelsStayOnTheirPinsWhenTheGroundRisesUnderThem) {
    const Transform& body = Trailer().GetBodyTransform();
    const auto wheelsOnPins = [&](const char* when) {
        for (const char* wheel : {"Front Left", "Front Right", "Rear Left", "Rear Right"}) {
            const Transform& at = *body.Find(fmt::format("{} Wheel", wheel));
            const Transform& pin = *body.Find(fmt::format("Bogie/{}", wheel));
            EXPECT_LT(Vector3::Distance(at.Position(), pin.Position()), 0.02f) << wheel << " " << when;
        }
    };
    for (const bool tipped : {false, true}) {
        SCOPED_TRACE(tipped ? "tipped onto its front wheels" : "level, as it was placed");
        if (tipped) {
            fleet->SetCurrentMachine(&Trailer()); // taken alone, without its leg down, it tips onto its front wheels
            RunSeconds(5);
            fleet->SetCurrentMachine(&Truck());
        }
        ASSERT_TRUE(Trailer().GetBody()->IsKinematic());
        RunFixedSteps(1);
        const Vector3 standing = Trailer().GetPosition();
        GameObject::Find("Ground")->GetTransform().SetPosition({0, tipped ? 0.02f : 0.01f, 0});
        RunSeconds(1);
        wheelsOnPins("while parked");
        for (const char* part : {"Bogie", "Front Left Wheel", "Rear Right Wheel"}) {
            const Rigidbody& held = *body.Find(part)->GetGameObject().GetComponent<Rigidbody>();
            EXPECT_TRUE(held.IsKinematic()) << part;
            EXPECT_EQ(held.interpolation, RigidbodyInterpolation::None) << part << " as the frame shows";
        }

        fleet->SetCurrentMachine(&Trailer()); // taken again, all of it moves, and the wheels settle on the ground
        RunSeconds(2);
        wheelsOnPins("taken again");
        const Rigidbody& wheel = *body.Find("Front Left Wheel")->GetGameObject().GetComponent<Rigidbody>();
        EXPECT_FALSE(wheel.IsKinematic());
        EXPECT_EQ(wheel.interpolation, RigidbodyInterpolation::Interpolate);
        EXPECT_LT(Vector3::Distance(Trailer().GetPosition(), standing), 0.5f);
        fleet->SetCurrentMachine(&Truck());
        GameObject::Find("Ground")->GetTransform().SetPosition({0, 0, 0});
        RunSeconds(1);
    }
}

TEST_F(CouplingTest, ACoupledPointRefusesASecondPartner) {
    Hitch().ToggleCoupling();
    ASSERT_TRUE(Hitch().IsCoupled());
    EXPECT_FALSE(TowEye().CanCouple(Hitch()));
    EXPECT_FALSE(Hitch().CanCouple(TowEye()));
    EXPECT_FALSE(TowEye().Couple(Hitch()));
    TowEye().Link(Hitch()); // a host with an implement links no other
    EXPECT_FALSE(TowEye().HasCandidate() && TowEye().GetCandidate() != &Hitch());
}

TEST_F(CouplingTest, LeavingAndLoadingAgainKeepsTheCouplingOnce) {
    Hitch().ToggleCoupling();
    Tow(2, 2.0f);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    ASSERT_TRUE(Hitch().IsCoupled());
    EXPECT_EQ(TowEye().GetPartner().Get(), &Hitch());
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kOnHost);
    EXPECT_EQ(Trailer().GetBody()->GetGameObject().GetComponents<ConfigurableJoint>().size(), 1u);
    EXPECT_LT(Vector3::Distance(Hitch().GetTransform().Position(), TowEye().GetTransform().Position()), 0.05f);
}

TEST_F(CouplingTest, InsetIsMeasuredFromTheBoundsFaceAtThePointsEnd) {
    EXPECT_NEAR(Hitch().GetInset(), 8.3f / 2 - 4.3f, 1e-4f);          // rear: just behind the tail
    EXPECT_NEAR(TowEye().GetInset(), 14.8f / 2 - 0.7f - 6.5f, 1e-4f); // front: inside the nose
}

/// Counts the deck's load events.
class LoadEvents : public Behaviour {
public:
    std::vector<MachineLoadChangedArgs> seen;
    void Awake() override { EventChannelRegistry::MachineLoadChanged.Add({this, &LoadEvents::Seen}); }
    void Seen(const MachineLoadChangedArgs& args) { seen.push_back(args); }
    static void DescribeFields(FieldTable<LoadEvents>&) {}
};
SITEWORK_COMPONENT(LoadEvents);

TEST_F(CouplingTest, AMachineOnTheDeckParksAtItsBayAndLeavesAgain) {
    auto& events = *Spawn("name: Events\nLoadEvents: {}").GetComponent<LoadEvents>();
    Hitch().ToggleCoupling(); // the truck behind it does not count against the bay
    Deck().ToggleParking(Loader());
    EXPECT_FALSE(Loader().IsParked()); // not on the deck yet: nothing happens

    DriveLoaderOnto();
    ASSERT_TRUE(Deck().IsInside(Loader()));
    EXPECT_EQ(Loader().GetLinkedZone().Get(), static_cast<IMachineZone*>(&Deck()));
    EXPECT_TRUE(Deck().HasUnparkedMachines());
    Deck().ToggleParking(Loader());
    ASSERT_TRUE(Loader().IsParked());
    EXPECT_EQ(Deck().GetParkedMachines().size(), 1u);
    EXPECT_EQ(Loader().GetTransform().Parent().Get(), &Deck().GetTransform());
    EXPECT_EQ(Loader().GetState(), Machine::kIdle);
    const Vector3 bay = Deck().GetTransform().TransformPoint({0, 0, 0.2f});
    EXPECT_LT(Vector3::Distance(Loader().GetPosition(), bay), 1e-3f);
    EXPECT_FALSE(Deck().HasUnparkedMachines());
    Deck().Park(Loader()); // parking twice keeps one entry
    EXPECT_EQ(Deck().GetParkedMachines().size(), 1u);

    Tow(4, 2.0f); // it rides along, frozen on its bay
    EXPECT_LT(Vector3::Distance(Loader().GetPosition(), Deck().GetTransform().TransformPoint({0, 0, 0.2f})), 0.01f);

    Deck().ToggleParking(Loader());
    EXPECT_FALSE(Loader().IsParked());
    EXPECT_TRUE(Deck().GetParkedMachines().empty());
    EXPECT_EQ(Loader().GetTransform().Parent(), fleet->GetMachineContainer());
    ASSERT_GE(events.seen.size(), 2u);
    EXPECT_TRUE(events.seen.front().loaded);
    EXPECT_EQ(events.seen.front().carrier.Get(), &Trailer());
    EXPECT_EQ(events.seen.front().machine.Get(), &Loader());
    EXPECT_FALSE(events.seen.back().loaded);
}

TEST_F(CouplingTest, AnotherMachineOnTheBayTakesItWithoutANotice) {
    Machine& excavator = *fleet->GetMachineInstance(2);
    excavator.GetBodyTransform().SetPosition(Deck().GetTransform().TransformPoint({0, 0.3f, 0}));
    RunFixedSteps(3);
    ASSERT_TRUE(Deck().Park(excavator));
    DriveLoaderOnto();
    auto& hud = *GameObject::Find("Fleet")->GetComponent<TestHud>();
    const std::size_t notices = hud.toasts.size();
    EXPECT_FALSE(Deck().Park(Loader()));
    EXPECT_FALSE(Loader().IsParked());
    EXPECT_EQ(hud.toasts.size(), notices);
}

TEST_F(CouplingTest, AMachineWithNoBayOnTheDeckIsToldSo) {
    Deck().OnMachineEntered(Truck());
    EXPECT_FALSE(Deck().Park(Truck()));
    EXPECT_FALSE(Truck().IsParked());
    auto& hud = *GameObject::Find("Fleet")->GetComponent<TestHud>();
    ASSERT_FALSE(hud.toasts.empty());
    EXPECT_EQ(hud.toasts.back(), "This machine has no bay on this deck.");
}

TEST_F(CouplingTest, ParkedMachinesAreParkedAgainOnceAfterALoad) {
    DriveLoaderOnto();
    ASSERT_TRUE(Deck().Park(Loader()));
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();
    SpawnFleet();
    auto& events = *Spawn("name: Events\nLoadEvents: {}").GetComponent<LoadEvents>();
    EXPECT_FALSE(Loader().IsParked()); // not before the game is in play
    EventChannelRegistry::InGameChanged.Raise(nullptr, InGameChangedArgs(true));
    ASSERT_TRUE(Loader().IsParked());
    EXPECT_EQ(Deck().GetParkedMachines().size(), 1u);
    EXPECT_EQ(Loader().GetTransform().Parent().Get(), &Deck().GetTransform());
    EXPECT_TRUE(events.seen.empty()); // no load event for a machine put back
    EventChannelRegistry::InGameChanged.Raise(nullptr, InGameChangedArgs(true));
    EXPECT_EQ(Deck().GetParkedMachines().size(), 1u);
}

TEST_F(CouplingTest, TheTrailerPutsItsPropLegDownBeforeItIsLetGo) {
    Hitch().ToggleCoupling();
    RunSeconds(0.5);
    auto& hud = *GameObject::Find("Fleet")->GetComponent<TestHud>();
    EXPECT_FALSE(TowEye().Decouple(false));
    EXPECT_TRUE(TowEye().IsCoupled());
    ASSERT_FALSE(hud.toasts.empty());
    EXPECT_EQ(hud.toasts.back(), "The supports go down first; uncouple once they stand.");
    RunSeconds(3);
    EXPECT_TRUE(Trailer().IsSupportDeployed());
    EXPECT_FALSE(Truck().CanDrive()); // it stands on its leg, still on the truck
    EXPECT_TRUE(TowEye().Decouple(false));
    EXPECT_FALSE(TowEye().IsCoupled());

    Hitch().ToggleCoupling(); // coupled again, the leg goes up
    EXPECT_TRUE(TowEye().IsCoupled());
    EXPECT_TRUE(TowEye().Decouple(true) && !TowEye().IsCoupled()); // by force at once, leg or not
}

TEST_F(CouplingTest, ADespawnedTrailerLeavesNeitherACandidateNorAWaitingDeckBehind) {
    DriveLoaderOnto();
    ASSERT_TRUE(Deck().Park(Loader()));
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();
    SpawnFleet();
    ASSERT_TRUE(Hitch().HasCandidate());
    Trailer().Despawn(); // its triggers send no exit
    RunFrames(1);
    EXPECT_FALSE(Hitch().HasCandidate());
    EventChannelRegistry::InGameChanged.Raise(nullptr, InGameChangedArgs(true));
    EXPECT_FALSE(Loader().IsParked());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

/// A wheel's ray, or a track's road wheel's, coming from behind finds a way up from the ground over the ramps onto the
/// deck, rising all the way and never by a step that a wheel cannot take: across the width where the roller's drums
/// and wheels, the loader's wheels and the digger's and dozer's track middles run, and a hand's breadth to either side.
TEST_F(CouplingTest, AMachinesWheelsFindAWayUpTheRampsOntoTheDeck) {
    const Transform& body = Trailer().GetBodyTransform();
    const float ground = body.TransformPoint({0, 0, 0}).y;
    for (const float side : {-1.0f, 1.0f}) {
        for (const float across : {0.6f, 0.7f, 0.88f, 1.05f, 1.2f, 1.35f}) {
            SCOPED_TRACE(fmt::format("{:+.2f} m from the middle", side * across));
            float last = 0.0f;
            for (float along = -8.5f; along <= -3.0f; along += 0.1f) {
                const Vector3 above = body.TransformPoint({side * across, 3.0f, along});
                const std::optional<RaycastHit> hit = Physics::Raycast(Ray{above, Vector3::Down()}, 4.0f,
                                                                       QueryFilter::Solid(LayerMask::DefaultRaycast()));
                ASSERT_TRUE(hit);
                const float height = hit->point.y - ground;
                EXPECT_GE(height, last - 0.01f) << along << " m: it rises all the way";
                EXPECT_LT(height - last, 0.2f) << along << " m: no step a wheel cannot take";
                last = height;
            }
            EXPECT_NEAR(last, 1.01f, 0.03f) << "it ends on the deck";
        }
    }
}

TEST_F(CouplingTest, TheDozerDrivenUpTheRampsReachesTheDeck) {
    ExpectToClimbOntoTheDeck(*fleet->GetMachineInstance(5));
}

TEST_F(CouplingTest, TheExcavatorDrivenUpTheRampsReachesTheDeck) {
    ExpectToClimbOntoTheDeck(*fleet->GetMachineInstance(2));
}

/// Sent elsewhere, as the map's Travel here sends it, the truck brings the low-loader and the loader parked on its
/// deck along on its hitch, turned with it: the tow eye meets the jaw again and the rig stands still on its wheels.
/// The low-loader was put as far the other way as the truck had gone, and the rig thrown across the town.
TEST_F(CouplingTest, TheTruckSentElsewhereBringsTheLowLoaderAndItsLoadOnItsHitch) {
    DriveLoaderOnto();
    ASSERT_TRUE(Deck().Park(Loader()));
    Hitch().ToggleCoupling();
    ASSERT_TRUE(Hitch().IsCoupled());
    RunSeconds(0.5);
    const Vector3 bay = Trailer().GetBodyTransform().InverseTransformPoint(Loader().GetPosition());

    const Quaternion facingEast = Quaternion::Euler(0, 90, 0);
    Truck().Teleport(0, Machine::kMove, {40, 0, -30}, facingEast);
    const Vector3 placed = Truck().GetPosition();
    EXPECT_LT(Vector3::Distance(Hitch().GetTransform().Position(), TowEye().GetTransform().Position()), 0.05f);
    EXPECT_LT(Vector3::Angle(Trailer().GetBodyTransform().Forward(), Vector3::Right()), 1.0f);
    EXPECT_LT(Trailer().GetPosition().x, Truck().GetPosition().x) << "behind the truck, which faces east";
    RunSeconds(2);
    EXPECT_TRUE(Hitch().IsCoupled());
    EXPECT_LT(Vector3::Distance(Hitch().GetTransform().Position(), TowEye().GetTransform().Position()), 0.05f);
    EXPECT_LT(Vector3::Distance(Truck().GetPosition(), placed), 0.5f);
    EXPECT_LT(Truck().GetAbsSpeedKmh(), 1.0f);
    EXPECT_LT(Vector3::Angle(Truck().GetBodyTransform().Up(), Vector3::Up()), 5.0f);
    EXPECT_LT(Vector3::Angle(Trailer().GetBodyTransform().Up(), Vector3::Up()), 5.0f);
    EXPECT_TRUE(Deck().IsParked(Loader()));
    EXPECT_LT(Vector3::Distance(Trailer().GetBodyTransform().InverseTransformPoint(Loader().GetPosition()), bay), 0.05f)
        << "on its bay";
}

/// The excavator parked on its bay stands with its arm at its set-up pose; hitched and towed off and round a corner,
/// the rig stays on its wheels and the excavator on its bay. Parked facing the nose, with a drawbar shorter than the
/// arm's reach, the bucket came into the truck's tail, which threw the excavator off the deck and the truck into the
/// ground.
TEST_F(CouplingTest, TheExcavatorParkedOnTheDeckIsTowedAwayOnItsBay) {
    Machine& excavator = *fleet->GetMachineInstance(2);
    excavator.GetBodyTransform().SetPosition(Deck().GetTransform().TransformPoint({0, 0.3f, 0}));
    excavator.GetBodyTransform().SetRotation(Trailer().GetBodyTransform().Rotation());
    RunFixedSteps(3);
    ASSERT_TRUE(Deck().Park(excavator));
    Hitch().ToggleCoupling();
    const Vector3 start = Trailer().GetPosition();
    Tow(4, 2.0f);
    EXPECT_GT(Vector3::Distance(Trailer().GetPosition(), start), 6.0f);
    Tow(4, 2.0f, 0.3f); // round a corner
    EXPECT_GT(Vector3::Angle(Truck().GetBodyTransform().Forward(), Trailer().GetBodyTransform().Forward()), 30.0f)
        << "the trailer follows the turn behind the truck";
    EXPECT_TRUE(Deck().IsParked(excavator));
    EXPECT_LT(Vector3::Angle(excavator.GetBodyTransform().Up(), Trailer().GetBodyTransform().Up()), 2.0f);
    EXPECT_LT(Vector3::Angle(Truck().GetBodyTransform().Up(), Vector3::Up()), 5.0f);
    EXPECT_LT(Vector3::Angle(Trailer().GetBodyTransform().Up(), Vector3::Up()), 5.0f);
}

/// The excavator rides on its bay facing the trailer's tail, its arm out over the ramps: the truck turned sharply
/// across the trailer's nose, to 62 degrees to it, swings its tail round beside the drawbar and stays on its wheels.
/// Parked facing the nose, the bucket stood over the drawbar, and from 60 degrees the truck's tail rode up on it.
TEST_F(CouplingTest, TheTruckTurnsSharplyAcrossTheNoseOfTheLowLoaderWithTheExcavatorOnIt) {
    Machine& excavator = *fleet->GetMachineInstance(2);
    excavator.GetBodyTransform().SetPosition(Deck().GetTransform().TransformPoint({0, 0.3f, 0}));
    excavator.GetBodyTransform().SetRotation(Trailer().GetBodyTransform().Rotation());
    RunFixedSteps(3);
    ASSERT_TRUE(Deck().Park(excavator));
    const Transform& deck = Deck().GetTransform();
    EXPECT_LT(Vector3::Dot(excavator.GetBodyTransform().Forward(), deck.Forward()), -0.99f) << "facing the tail";
    Hitch().ToggleCoupling();
    Tow(2, 2.0f);
    float tilt = 0;
    for (int step = 0; step < 20 && Vector3::Angle(Truck().GetBodyTransform().Forward(),
                                                   Trailer().GetBodyTransform().Forward()) < 62.0f;
         ++step) {
        Tow(0.1, 1.5f, 1.0f);
        tilt = std::max(tilt, Vector3::Angle(Truck().GetBodyTransform().Up(), Vector3::Up()));
    }
    EXPECT_GT(Vector3::Angle(Truck().GetBodyTransform().Forward(), Trailer().GetBodyTransform().Forward()), 62.0f);
    EXPECT_LT(tilt, 1.8f) << "the truck's tail met nothing";
    EXPECT_TRUE(Deck().IsParked(excavator));
    EXPECT_LT(Vector3::Angle(excavator.GetBodyTransform().Up(), Trailer().GetBodyTransform().Up()), 2.0f);
}

// While a parked machine's road wheels' rays took the deck under them for the ground, they held it as they would hold
// the machine: the truck crawled off with the dozer at half a km/h, and stuck in the yard's gate.
TEST_F(CouplingTest, TheDozerParkedOnTheDeckLeavesTheTruckItsPace) {
    ExpectTowedAtTheTrucksPace(5);
}

TEST_F(CouplingTest, TheExcavatorParkedOnTheDeckLeavesTheTruckItsPace) {
    ExpectTowedAtTheTrucksPace(2);
}

// A save keeps the machine parked on the deck: loaded, it is parked on its bay again through the same parking, its
// wheels' rays off, and the rig on the truck's hitch drives off at the truck's pace.
TEST_F(CouplingTest, TheDozerParkedOnTheDeckComesBackParkedAfterALoadAndLeavesTheTruckItsPace) {
    ExpectTowedAtTheTrucksPace(5, true);
}

TEST_F(CouplingTest, ShowsTheTruckTowingTheLowLoader) {
    Spawn(fmt::format("name: Site\nchildren:\n{}{}{}", test::SunYaml("[40, -60, 0]"), test::kGroundYaml,
                      R"(  - name: Camera
    tag: MainCamera
    position: [-19, 6.0, 3]
    rotation: [14, 90, 0]
    Camera: {fieldOfView: 45, farClipPlane: 600}
)"));
    Loader().GetGameObject().SetActive(false); // out of the picture
    Hitch().ToggleCoupling();
    Tow(5, 2.0f);
    RunFrames(1);
    test::CapturePicture("low_loader");
    EXPECT_TRUE(TowEye().IsCoupled());
}

} // namespace
} // namespace sitework::test
