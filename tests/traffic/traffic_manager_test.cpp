/*
 * Runs the traffic manager on small generated road networks, with cars made from inline prefab
 * text, and follows a car from spawning through driving, stopping and crashing to the pool and
 * back. The fixture lays a road, spawns the manager, sets the in-game flag and raises an area
 * event; a test then typically picks a density, calls Restart and lets time pass until cars have
 * come. Cars are pooled and used again, so several tests check that lamps, relays and sound are
 * put in order between two lives. The node network and the in-game flag are global and are reset
 * after each fixture test. The traffic light at the end is ticked by hand without any scene.
 */
#include "audio/core/audio_manager.h"
#include "audio/world/traffic_vehicle_sound.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/kind_handler.h"
#include "support/engine_test.h"
#include "traffic/debug/traffic_debug_camera.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/manager/traffic_blocker.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/manager/traffic_registry.h"
#include "traffic/manager/traffic_spawn_marker.h"
#include "traffic/network/lane_network_builder.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/signals/traffic_light.h"
#include "traffic/vehicles/traffic_vehicle.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace sitework::test {
namespace {

// A dot in the prefab text means the car's own object, and Body its child. Layer 22 is the one in
// the manager's trafficLayerMask. The sensor sits at the front face of the box: half of its length
// of 4.2 is 2.1. The children come last, so a test can add more by appending lines.
constexpr std::string_view kCar = R"(name: Car
layer: 22
Rigidbody: {mass: 1, useGravity: false}
BoxCollider: {size: [1.8, 1.2, 4.2], center: [0, 0.9, 0]}
TrafficVehicle: {body: ., bodyCollider: ., bodyRenderer: Body, sensorOffset: [0, 0.9, 2.1]}
children:
  - {name: Body, MeshFilter: {mesh: models/traffic/hatchback_body}, MeshRenderer: {materials: [materials/lit]}}
)";

/// A straight road 400 m long whose lanes turn round at both ends, and a manager whose ring lies on it.
class TrafficManagerTest : public EngineTest {
protected:
    TrafficManagerTest() {
        LaneNetworkPlan plan;
        plan.roads = {{{-200, 0}, {200, 0}, 10, 1, 1}};
        // The height function returns 0 everywhere, so the road is flat and cars need no ground to
        // drive on.
        WaypointNode::SetAllNodes(BuildLaneNetwork(plan, [](float, float) { return 0.0f; }).nodes);
        // Written before the manager is spawned, since its text names this prefab by path.
        WriteContent("traffic/test_car.prefab.yaml", kCar);
        // The ring from 20 to 150 ends short of the road's ends at 200. Each row of spawnWeights
        // belongs to an area and has one weight for each prefab, so a test that adds a prefab must
        // widen the rows.
        GameObject& object = Spawn(R"(name: Traffic
TrafficManager:
  trafficLayerMask: [22]
  signalLayerMask: [2]
  innerRadius: 20
  outerRadius: 150
  spawnSpacing: 8
  spawnInterval: 0.2
  vehiclePrefabs: ["@traffic/test_car"]
  spawnWeights: [[1], [1], [1], [1]]
  spawnCentre: Centre
TrafficRegistry: {}
children:
  - {name: Centre, position: [0, 0, 0]}
)");
        traffic = object.GetComponent<TrafficManager>();
        RunFrames(3);
        GameFlags::SetInGame(true);
        // The controlled machine is in area 1.
        EventChannelRegistry::SiteAreaChanged.Raise({}, SiteAreaChangedArgs(1, true, 0, 0));
    }
    // Both are global state, and without this the next test would start in game and with this
    // road.
    ~TrafficManagerTest() override {
        GameFlags::SetInGame(false);
        WaypointNode::ClearAllNodes();
    }

    /// The vehicles on the road, checked for doubles.
    std::size_t OnRoad() const {
        // Keyed by address, so the result is the number of different cars; a double fails the
        // check and is not counted again.
        std::set<const TrafficVehicle*> seen;
        for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
            EXPECT_TRUE(seen.insert(vehicle.Get()).second) << "a vehicle is on the road twice";
        }
        return seen.size();
    }

    Ref<TrafficManager> traffic;
};

// At night the cars drive with their head lamps glowing, also a car that comes back out of the pool: its lamps stayed
// lit there, but their halos had gone back, and it came on the road dark.
TEST_F(TrafficManagerTest, ACarUsedAgainAtNightHangsItsLampsHalosAgain) {
    // The halos are taken from these pools and go back to them; the fixture does not set them up
    // by itself.
    Instantiate(Resources::LoadPrefab("world/pools"));
    std::string car(kCar);
    // Replacing zero characters inserts: the anchors go in just before sensorOffset. The two head
    // objects are then appended to the children list that ends the text.
    car.replace(car.find("sensorOffset"), 0, "headlightAnchors: [Head L, Head R], ");
    car += "  - {name: Head L, position: [-0.6, 0.8, 2.1]}\n  - {name: Head R, position: [0.6, 0.8, 2.1]}\n";
    WriteContent("traffic/lit_car.prefab.yaml", car);
    // The list is replaced, not extended, so the single weight in each row still fits.
    traffic->vehiclePrefabs = {Resources::LoadPrefab("traffic/lit_car")->GetComponent<TrafficVehicle>()};
    WaypointNode& start = WaypointNode::GetAllNodes().front();
    // A halo that is hung is a child of its anchor, so counting children counts halos. It looks at
    // the last car in the list, so a car must be on the road when it is called.
    const auto halosHung = [] {
        const TrafficVehicle& car = *TrafficManager::Instance()->GetVehicles().back();
        return car.GetTransform().Find("Head L")->ChildCount() + car.GetTransform().Find("Head R")->ChildCount();
    };
    ASSERT_TRUE(traffic->SpawnAt(start, 1));
    traffic->SetLightsOn(true); // night falls
    EXPECT_EQ(halosHung(), 2);
    const TrafficVehicle* first = traffic->GetVehicles().back().Get();
    traffic->DespawnAll(true);
    RunFrames(1);
    // The lights are not switched on a second time: the car has to take up the night by itself as
    // it leaves the pool.
    ASSERT_TRUE(traffic->SpawnAt(start, 1));
    ASSERT_EQ(traffic->GetVehicles().back().Get(), first) << "the same car, out of the pool";
    EXPECT_EQ(halosHung(), 2);
    TakeErrors();
}

TEST_F(TrafficManagerTest, ItFillsTheRingUpToTheDensityAndKeepsTheVehiclesApart) {
    traffic->SetDensity(1);
    traffic->Restart();
    traffic->Restart(); // a second start changes nothing
    // Six seconds hold thirty spawn intervals of 0.2 s, ample for the seven cars that density 1
    // allows.
    RunSeconds(6);
    EXPECT_EQ(traffic->AliveCount(), 7);
    EXPECT_EQ(OnRoad(), 7u);
    const auto& vehicles = traffic->GetVehicles();
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const Vector3 at = vehicles[i]->Position();
        EXPECT_LT(at.XZ().Magnitude(), 150.0f);
        // The two lanes run 2.5 m to either side of the middle, so the sign of z is dropped.
        EXPECT_NEAR(std::abs(at.z), 2.5f, 0.8f) << "off its lane";
        // Starting past i compares each pair once and no car with itself.
        for (std::size_t j = i + 1; j < vehicles.size(); ++j) {
            // The bound is well below the spawn spacing of 8, as cars may close up once they
            // drive.
            EXPECT_GT((vehicles[j]->Position() - at).Magnitude(), 4.0f) << "two vehicles in one place";
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, ACarFoundInsideABuildingOrAnotherCarIsCountedOncePerTime) {
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(3);
    traffic->CheckOverlaps();
    EXPECT_EQ(TrafficManager::FaultCounts().throughBuildings, 0) << "cars on an open road";
    EXPECT_EQ(TrafficManager::FaultCounts().throughCars, 0);
    const auto& vehicles = traffic->GetVehicles();
    ASSERT_GE(vehicles.size(), 2u);
    TrafficVehicle& first = *vehicles[0];
    TrafficVehicle& second = *vehicles[1];
    // A car that stands still could otherwise be taken off the road in the middle of the test.
    first.despawnWhenStuck = second.despawnWhenStuck = false;
    for (TrafficVehicle* car : {&first, &second}) {
        // A car can be moved by its own driving, by the speed it still has and by pushes from
        // other bodies; these three lines put an end to each.
        car->SetSimulationActive(false);
        car->body->SetVelocity(Vector3::Zero());
        car->body->SetKinematic(true); // put into each other, they stay there
    }

    const Vector3 at = first.Position();
    // The box stands on the ground and reaches 4 m to each side of the car's centre, so the car's
    // middle is well inside. Doubled braces are literal ones for the formatter.
    GameObject& house = Spawn(fmt::format(
        "name: House\nposition: [{}, 0, {}]\nBoxCollider: {{size: [8, 6, 8], center: [0, 3, 0]}}\n", at.x, at.z));
    RunFrames(1);
    traffic->CheckOverlaps();
    traffic->CheckOverlaps();
    EXPECT_EQ(TrafficManager::FaultCounts().throughBuildings, 1) << "one time inside, however often it is looked at";
    Destroy(&house);
    RunFrames(1);
    // A look with the house gone, so that the car is seen outside again before the next overlap is
    // made.
    traffic->CheckOverlaps();
    // Put into the first car: each of the two stands inside the other.
    second.GetTransform().SetPositionAndRotation(at + first.GetTransform().Forward() * 1.0f,
                                                 first.GetTransform().Rotation());
    // Shifted by 1 m along a body 4.2 m long, the two still share 3.2 m. The frames let the
    // physics take up the new place.
    RunFrames(3);
    traffic->CheckOverlaps();
    // Each car counts its own fault, so one overlap gives 2. The counts are running totals, which
    // is why the house's 1 is still there.
    EXPECT_EQ(TrafficManager::FaultCounts().throughCars, 2);
    EXPECT_EQ(TrafficManager::FaultCounts().throughBuildings, 1);
    TakeWarnings();
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, TheRegistryListsTheCarsOnTheRoadCapsThemAndKeepsTheMarkersThatAreOn) {
    const Ref<TrafficRegistry> registry = TrafficRegistry::Instance();
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->Traffic(), traffic) << "the manager beside it";
    // Density 1 alone would bring seven cars, so a result of 4 can only come from this cap.
    registry->maxVehicles = 4;
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(6);
    EXPECT_EQ(traffic->AliveCount(), 4) << "the registry's cap holds below the density";
    // The two lists need not have the same order, so they are compared as sets.
    std::set<const TrafficVehicle*> listed;
    for (const Ref<TrafficVehicle>& vehicle : registry->Vehicles()) {
        listed.insert(vehicle.Get());
    }
    std::set<const TrafficVehicle*> onRoad;
    for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
        onRoad.insert(vehicle.Get());
    }
    EXPECT_EQ(listed, onRoad);
    registry->SetAllLights(true);
    for (const Ref<TrafficVehicle>& vehicle : registry->Vehicles()) {
        EXPECT_TRUE(vehicle->lightsRemembered);
    }
    // The reference stays good after Despawn, which puts the car into the pool and does not
    // destroy it.
    TrafficVehicle& leaving = *registry->Vehicles().front();
    traffic->Despawn(leaving);
    EXPECT_FALSE(registry->RemoveVehicle(leaving)) << "gone from the list with the road";
    // A cap of 0 lets no car in, while -1 lets one in although cars are on the road: it works as
    // no cap at all.
    registry->maxVehicles = 0;
    EXPECT_FALSE(registry->CanAddVehicle());
    registry->maxVehicles = -1;
    EXPECT_TRUE(registry->CanAddVehicle());

    // Markers: listed while on, and not while traffic is switched off.
    GameObject& marker = Spawn("name: Marker\nTrafficSpawnMarker: {radius: 3}\nchildren:\n  - {name: Look, MeshFilter: "
                               "{mesh: models/traffic/hatchback_body}, MeshRenderer: {materials: [materials/lit]}}\n");
    EXPECT_EQ(registry->Registered().size(), 1u);
    // With one marker listed the random pick has a single possible result.
    EXPECT_EQ(registry->PickRandomRegistered(), marker.GetComponent<TrafficSpawnMarker>());
    marker.GetComponent<TrafficSpawnMarker>()->HideRenderers();
    EXPECT_FALSE(marker.GetTransform().Find("Look")->GetGameObject().GetComponent<Renderer>()->IsEnabled());
    marker.SetActive(false);
    EXPECT_TRUE(registry->Registered().empty());
    EXPECT_FALSE(registry->PickRandomRegistered());
    traffic->SetSuspended(true);
    marker.SetActive(true);
    EXPECT_TRUE(registry->Registered().empty()) << "switched on while traffic is off";
    traffic->SetSuspended(false);
    // A marker is listed at the moment it is switched on, so it is switched off and on again now
    // that traffic is back.
    marker.SetActive(false);
    marker.SetActive(true);
    EXPECT_EQ(registry->Registered().size(), 1u);

    // A marker over each of two targets, above the top of the target's look; a third target changes nothing.
    GameObject& above = Spawn("name: Above\n");
    // The slots count from 0: 1 is the second marker, and 2 below is the target too many.
    registry->markers[1] = &above;
    const Ref<Renderer> look = marker.GetTransform().Find("Look")->GetGameObject().GetComponent<Renderer>();
    registry->SetTarget(2, look);
    EXPECT_FALSE(registry->targets[0] || registry->targets[1]);
    registry->SetTarget(1, look);
    // The extents are half the look's size, so the marker is expected 2.4 above that half height.
    EXPECT_NEAR(above.GetTransform().Position().y, look->GetBounds().extents.y + 2.4f, 1e-3f);
    registry->SetMarkerActive(1, false);
    EXPECT_FALSE(above.IsActiveSelf());
    // There is no slot 5; the call must pass without an error, which the next line checks.
    registry->SetMarkerActive(5, true);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, VehiclesDriveTheirLanesAndTurnRoundAtTheEnds) {
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(40);
    // After 40 s at about 12 m/s some have reached an end of the road and come back the other way.
    int moving = 0;
    for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
        // A car may be slow or standing at this moment, in a turn or behind another, so only more
        // than three of them have to be moving.
        moving += vehicle->speed > 5 ? 1 : 0;
        const float heading = vehicle->GetTransform().Forward().x;
        // Eastbound on the south lane, westbound on the north one, away from the turning ends.
        if (std::abs(vehicle->Position().x) < 180) {
            EXPECT_EQ(heading > 0, vehicle->Position().z < 0) << vehicle->Position().x << ", " << vehicle->Position().z;
        }
    }
    EXPECT_GT(moving, 3);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, ACarBlinksFromTheFrameItComesToACrossingOrSteersAndShowsNoIndicatorAlongTheStraight) {
    // Two streets that cross without lights, each 200 m long.
    LaneNetworkPlan plan;
    plan.roads = {{{-100, 0}, {100, 0}, 10, 1, 1}, {{0, -100}, {0, 100}, 10, 1, 1}};
    // The fixture's road is replaced before Restart, so the cars that come are placed on the two
    // streets.
    WaypointNode::SetAllNodes(BuildLaneNetwork(plan, [](float, float) { return 0.0f; }).nodes);
    traffic->SetDensity(1);
    traffic->Restart();
    constexpr std::int32_t kIndicators = kLeftIndicator | kRightIndicator;
    // What is remembered of a car from the frame before, together with its tallies over the whole
    // run.
    struct Seen {
        // Frames in a row without an indicator lit; back to 0 as soon as one lights.
        int darkFrames = 0;
        bool onConnector = false;
        int blinks = 0; ///< indicators lit anew near the crossing
        int cues = 0;   ///< frames in which a car came onto the crossing's lanes or began to steer, its lamps dark
        int missedCues = 0;
        int litOnTheStraight = 0;
    };
    std::map<const TrafficVehicle*, Seen> seen;
    // Forty seconds at 30 frames a second, looked at frame by frame because a cue must be answered
    // in the very frame it comes.
    for (int frame = 0; frame < 40 * 30; ++frame) {
        RunFrames(1);
        for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
            // A car seen for the first time starts with zeros. The key is its address, so a car
            // that comes back from the pool goes on with its old entry.
            Seen& car = seen[vehicle.Get()];
            const bool lit = (vehicle->LampFlags() & kIndicators) != 0;
            const WaypointNode* node = vehicle->GetCurrentNode();
            const bool onConnector = node && node->IsConnector();
            // Below 11 degrees the car counts as following its lane.
            const bool steers = vehicle->angleToNode >= 11 && vehicle->angleToNode <= 179;
            // Dark for longer than a blink, the indicators have nothing to do; a cue gives them work in that frame.
            if (car.darkFrames > 10 && !vehicle->hazardFlashing && ((onConnector && !car.onConnector) || steers)) {
                ++car.cues;
                car.missedCues += lit ? 0 : 1;
            }
            const Vector3 at = vehicle->Position();
            // The larger coordinate runs along the car's street and the smaller one is the offset
            // from its middle: a car at x 50, z -2.5 is 50 along and 2.5 off.
            const float along = std::max(std::abs(at.x), std::abs(at.z)); // from the crossing
            const float off = std::min(std::abs(at.x), std::abs(at.z));
            // Counted only in the frame that turns from dark to lit, so an indicator that stays on
            // for several frames adds one.
            car.blinks += lit && car.darkFrames > 0 && along < 40 ? 1 : 0;
            // The stretch from 45 to 65 m lies clear of the crossing and of the turning ends at
            // 100 m, both of which give reason to indicate.
            car.litOnTheStraight += lit && along > 45 && along < 65 && off < 6 && !vehicle->hazardFlashing ? 1 : 0;
            // Updated after the checks, which need the values of the frame before.
            car.darkFrames = lit ? 0 : car.darkFrames + 1;
            car.onConnector = onConnector;
        }
    }
    int blinkers = 0;
    int cues = 0;
    for (const auto& [car, what] : seen) {
        // One or two relightings do not make a blinker; a third is needed.
        blinkers += what.blinks > 2 ? 1 : 0;
        cues += what.cues;
        EXPECT_EQ(what.missedCues, 0) << "the indicators did not light in the frame that gave them work";
        EXPECT_EQ(what.litOnTheStraight, 0) << "an indicator is lit along the straight";
    }
    EXPECT_GT(blinkers, 1);
    // Without this, the check for missed cues would also pass in a run that had no cues.
    EXPECT_GT(cues, 5);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, TheEngineOfACarThatIsHeardFollowsItsSpeedAndACarThatIsNotHeardHasNone) {
    const Ref<AudioManager> audio =
        Instantiate(Resources::LoadPrefab("audio/audio_manager"))->GetComponent<AudioManager>();
    WriteContent("traffic/heard_car.prefab.yaml", R"(name: Heard Car
layer: 22
Rigidbody: {mass: 1, useGravity: false}
BoxCollider: {size: [1.8, 1.2, 4.2], center: [0, 0.9, 0]}
TrafficVehicle: {body: ., bodyCollider: ., sound: ., sensorOffset: [0, 0.9, 2.1]}
TrafficVehicleSound: {engineClip: audio/traffic/car_engine}
)");
    traffic->vehiclePrefabs = {Resources::LoadPrefab("traffic/heard_car")->GetComponent<TrafficVehicle>()};
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(3);
    ASSERT_TRUE(audio->IsReady());
    ASSERT_GE(traffic->GetVehicles().size(), 2u);
    const Ref<TrafficVehicle> heard = traffic->GetVehicles()[0];
    const Ref<TrafficVehicle> unheard = traffic->GetVehicles()[1];
    // The engine follows the speed, so a standing car would show nothing.
    ASSERT_GT(heard->speed, 1.0f);
    heard->SetHeard(true);
    unheard->SetHeard(false);
    ASSERT_TRUE(heard->sound->HasEngineSource());
    RunSeconds(2);
    // A gear progress of 1 is what a car without an engine source shows, as checked below, so
    // another value means that it is being updated.
    EXPECT_NE(heard->sound->GetGearProgress(), 1.0f) << "the engine goes through its gears with the speed";
    EXPECT_FALSE(unheard->sound->HasEngineSource());
    EXPECT_FLOAT_EQ(unheard->sound->GetGearProgress(), 1) << "a car that is not heard follows nothing";
    // Heard again, it follows at once; back to the pool, it is heard no more.
    unheard->SetHeard(true);
    RunSeconds(2);
    EXPECT_NE(unheard->sound->GetGearProgress(), 1.0f);
    // The car is still marked as heard when it goes, so the pool has to let go of its engine
    // source.
    traffic->Despawn(*heard);
    EXPECT_FALSE(heard->sound->HasEngineSource());
    EXPECT_FALSE(heard->sound->IsActive());
}

TEST_F(TrafficManagerTest, TheWheelsOfACarThatHasThemTurnWithItsSpeedAndACarWithoutThemDrivesAsWell) {
    WriteContent("traffic/wheeled_car.prefab.yaml", R"(name: Wheeled Car
layer: 22
Rigidbody: {mass: 1, useGravity: false}
BoxCollider: {size: [1.8, 1.2, 4.2], center: [0, 0.9, 0]}
TrafficVehicle: {body: ., bodyCollider: ., sensorOffset: [0, 0.9, 2.1], wheelsFront: [Front], wheelsRear: [Rear],
                 wheelAxis: 0}
children:
  - {name: Front, position: [0, 0.3, 1.4]}
  - {name: Rear, position: [0, 0.3, -1.4]}
)");
    // The plain car stays in the list, so cars with and without wheels share the road.
    traffic->vehiclePrefabs.push_back(Resources::LoadPrefab("traffic/wheeled_car")->GetComponent<TrafficVehicle>());
    // Two prefabs need two weights in each area's row; equal ones give both kinds the same chance.
    traffic->spawnWeights.assign(TrafficManager::kAreaCount, {1, 1});
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(4);
    int wheeled = 0;
    for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
        EXPECT_GT(vehicle->speed, 1.0f) << "every kind drives";
        // The plain car's wheel list is empty and the loop passes over it, so the tally counts
        // only wheels that exist.
        for (const Ref<Transform>& wheel : vehicle->wheelsFront) {
            ++wheeled;
            // Turned about its axle, and by as much front and back.
            const Quaternion front = wheel->LocalRotation();
            const Quaternion rear = vehicle->wheelsRear.front()->LocalRotation();
            EXPECT_GT(Quaternion::Angle(front, Quaternion::Identity()), 1.0f);
            EXPECT_LT(Quaternion::Angle(front, rear), 0.01f);
            // A turn about x keeps the forward vector in the y-z plane. A turn about y as well
            // would give it an x part.
            EXPECT_NEAR(std::abs((front * Vector3::Forward()).x), 0, 1e-4f) << "turned about its own x axis only";
        }
    }
    EXPECT_GT(wheeled, 0) << "a car with wheels came on the road";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, SwitchingTrafficOffTakesEveryVehicleAtOnceAndOnBringsThemBack) {
    // Density 2 allows fourteen cars, enough for more than five to be there after four seconds.
    traffic->SetDensity(2);
    traffic->Restart();
    RunSeconds(4);
    ASSERT_GT(traffic->AliveCount(), 5);
    traffic->SetSuspended(true);
    EXPECT_EQ(traffic->AliveCount(), 0);
    EXPECT_EQ(OnRoad(), 0u);
    EXPECT_FALSE(traffic->IsRunning());
    traffic->Restart(); // ignored while off
    RunSeconds(2);
    EXPECT_EQ(traffic->AliveCount(), 0);
    // No Restart follows: ending the suspension must set the traffic going by itself.
    traffic->SetSuspended(false);
    RunSeconds(4);
    EXPECT_GT(traffic->AliveCount(), 5);
    EXPECT_EQ(static_cast<std::size_t>(traffic->AliveCount()), OnRoad());
}

TEST_F(TrafficManagerTest, AVehicleIsGivenBackOnceHoweverOftenItIsAskedTo) {
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(3);
    // No more come, and none goes for its distance: only this one leaves.
    traffic->SetDensity(0);
    // With the outer radius far beyond the road, distance can no longer remove a car and spoil the
    // counts.
    traffic->outerRadius = 10000;
    const Ref<TrafficVehicle> vehicle = traffic->GetVehicles().front();
    const std::int32_t before = traffic->AliveCount();
    // The pool is counted by area, so the car's own area is asked for.
    const std::size_t pooled = traffic->PooledCount(vehicle->area);
    // The request waits for a later frame, while the two calls after it act at once. The car is
    // thus given back three times over, and the counts must change by one.
    traffic->RequestDespawn(*vehicle);
    traffic->Despawn(*vehicle);
    traffic->Despawn(*vehicle);
    RunFrames(3); // the pending request finds it pooled already
    EXPECT_EQ(traffic->AliveCount(), before - 1);
    EXPECT_EQ(traffic->PooledCount(vehicle->area), pooled + 1);
    EXPECT_FALSE(vehicle->GetGameObject().IsActiveSelf());
    // Its marks of the road are gone for its next life.
    EXPECT_FALSE(vehicle->hazardFlashing);
    // The head lamps are masked out and may be on or off; any other lamp must be dark.
    EXPECT_EQ(vehicle->LampFlags() & ~static_cast<std::int32_t>(kHeadLamps), 0);
}

TEST_F(TrafficManagerTest, ACarTakesItsHitsThroughARelayWhileOnTheRoadEvenWhenItComesBackInTheFrameItLeft) {
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(3);
    // Returns all relays on the car, so that a second one would show and not be hidden behind the
    // first.
    const auto relayOf = [](const TrafficVehicle& vehicle) {
        return vehicle.GetGameObject().GetComponents<CollisionEnterExitHandler>();
    };
    ASSERT_FALSE(traffic->GetVehicles().empty());
    for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
        ASSERT_EQ(relayOf(*vehicle).size(), 1u);
        EXPECT_EQ(vehicle->GetKindHandler(), relayOf(*vehicle).front());
        EXPECT_EQ(relayOf(*vehicle).front()->owner.Get(), vehicle.Get());
    }
    traffic->SetDensity(0);
    traffic->outerRadius = 10000;
    const Ref<TrafficVehicle> vehicle = traffic->GetVehicles().front();
    traffic->Despawn(*vehicle);
    EXPECT_FALSE(vehicle->GetKindHandler());
    // No frame has run since Despawn, so the relay must be off the car's list at once and not at
    // the frame's end.
    EXPECT_TRUE(relayOf(*vehicle).empty()) << "a pooled car keeps no relay";
    // The pool hands the same car out again in this frame.
    bool spawned = false;
    // SpawnAt can turn a node down, so nodes are tried until one takes the car.
    for (WaypointNode& node : WaypointNode::GetAllNodes()) {
        if (traffic->SpawnAt(node, vehicle->area)) {
            spawned = true;
            break;
        }
    }
    ASSERT_TRUE(spawned);
    // The rest says something only if the pool gave back this very car.
    ASSERT_TRUE(vehicle->onRoad) << "another car came out of the pool";
    RunFrames(2);
    ASSERT_EQ(relayOf(*vehicle).size(), 1u) << "the relay that was leaving was taken up and went at the frame's end";
    EXPECT_EQ(vehicle->GetKindHandler(), relayOf(*vehicle).front());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TrafficManagerTest, CarsThatWaitForEachOtherInPairsOrInARingAreFoundAndAQueueBehindThemIsNot) {
    // Each case: for every car, the one it waits for (-1 none); which of them wait in a ring.
    struct Case {
        const char* what;
        std::vector<int> waitsFor;
        std::vector<bool> inRing;
    };
    const std::vector<Case> cases = {
        {"two face to face", {1, 0}, {true, true}},
        {"three met in the middle of a crossing", {1, 2, 0}, {true, true, true}},
        {"a queue behind a ring of three", {1, 2, 3, 1}, {false, true, true, true}},
        {"a queue that ends at a free car", {1, 2, -1}, {false, false, false}},
        {"a ring longer than is followed",
         {1, 2, 3, 4, 5, 6, 7, 8, 0},
         {false, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<Ref<TrafficVehicle>> cars;
        // No frame runs before the cars are checked and destroyed, so standing on the same spot
        // they neither crash nor change whom they wait for.
        for (std::size_t i = 0; i < c.waitsFor.size(); ++i) {
            cars.push_back(Spawn(kCar).GetComponent<TrafficVehicle>());
        }
        // A loop of its own, since a car may wait for one that is created after it.
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const int ahead = c.waitsFor[i];
            cars[i]->vehicleAhead = ahead >= 0 ? cars[static_cast<std::size_t>(ahead)] : Ref<TrafficVehicle>();
        }
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // In the third case car 0 leads to 1, 2, 3 and back to 1, never to itself, so it only
            // queues. The ring of nine does close on itself and still gives false, because the
            // search stops before it gets round.
            EXPECT_EQ(cars[i]->WaitsInARing(), c.inRing[i]) << c.what << ", car " << i;
        }
        // The cars refer to each other in a circle; the links are undone before the cars go.
        for (const Ref<TrafficVehicle>& car : cars) {
            car->vehicleAhead = {};
            Destroy(&car->GetGameObject());
        }
    }
}

TEST_F(TrafficManagerTest, CarsThatCrashedIntoEachOtherGoOnWithoutCrashingAgainWhileTheyStillTouch) {
    // No traffic of the manager's own may come into the scene.
    traffic->SetDensity(0);
    RunFrames(2);
    // The crash collider is a little smaller than the body, as on the town's cars.
    const auto car = [&](float z, float yaw) {
        TrafficVehicle& vehicle =
            *Spawn(fmt::format("name: Car\nposition: [0, 0, {}]\nrotation: [0, {}, 0]\nlayer: 22\nRigidbody: "
                               "{{mass: 1, useGravity: false}}\nBoxCollider: {{size: [1.8, 1.2, 4.2], center: [0, 0.9, "
                               "0]}}\nBoxCollider crash: {{size: [1.7, 1.2, 4.1], center: [0, 0.9, 0], enabled: "
                               "false}}\nTrafficVehicle: {{body: ., bodyCollider: ., crashCollider: \".:BoxCollider "
                               "crash\"}}\n",
                               z, yaw))
                 .GetComponent<TrafficVehicle>();
        // A car spawned by hand does not go through the manager's SpawnAt, so its fixed updates
        // and its relay are switched on here.
        vehicle.SubscribeFixedUpdate(traffic);
        vehicle.SetKindHandlerActive(true); // its hits come through the relay, as on the road
        return Ref<TrafficVehicle>(&vehicle);
    };
    // Face to face in the middle of a crossing, 4 cm into each other: nearer than their crash colliders reach.
    const Ref<TrafficVehicle> a = car(0, 0);
    // With centres 4.16 apart, bodies 4.2 long overlap by 0.04, while crash colliders 4.1 long
    // leave a gap of 0.06. The bodies meet and the crash colliders do not.
    const Ref<TrafficVehicle> b = car(4.16f, 180);
    const auto standFor = [&](double seconds) {
        // Both cars are put back and stopped before each physics step, so neither a push nor their
        // own driving can part them.
        for (double t = 0; t < seconds; t += Time::FixedDeltaTime()) {
            for (const auto& [vehicle, z] : {std::pair(a, 0.0f), std::pair(b, 4.16f)}) {
                vehicle->GetTransform().SetPosition({0, 0, z});
                vehicle->body->SetVelocity({});
            }
            RunFixedSteps(1);
        }
    };
    standFor(0.5);
    ASSERT_TRUE(a->crashed && b->crashed);
    // The car remembers what it hit; that link is cleared only once the two are apart, as checked
    // further down.
    EXPECT_EQ(a->crashedInto.Get(), &b->GetGameObject());
    // Recovered, each keeps to its crash collider while its body would be inside the other, and neither crashes again.
    standFor(a->crashRecoveryTime);
    // Half a second had passed before the recovery time was run, so the crash is over by now.
    for (const Ref<TrafficVehicle>& vehicle : {a, b}) {
        EXPECT_FALSE(vehicle->crashed);
        EXPECT_TRUE(vehicle->clearingCrash);
        EXPECT_TRUE(vehicle->crashCollider->IsEnabled());
        EXPECT_FALSE(vehicle->bodyCollider->IsEnabled());
    }
    standFor(1);
    EXPECT_FALSE(a->crashed || b->crashed) << "the body came back inside the other and the crash began again";
    for (const Ref<TrafficVehicle>& vehicle : {a, b}) {
        EXPECT_TRUE(vehicle->blocked && vehicle->speed == 0) << "it drove on into the other, which lies on its way";
    }
    // Apart, the body is back. (Face to face, each would stand until the first of them leaves the road.)
    b->GetTransform().SetPosition({0, 0, 12});
    // At 12 m the bodies are 7.8 m clear of each other.
    RunFixedSteps(2);
    for (const Ref<TrafficVehicle>& vehicle : {a, b}) {
        EXPECT_FALSE(vehicle->clearingCrash);
        EXPECT_FALSE(vehicle->crashedInto);
        EXPECT_TRUE(vehicle->bodyCollider->IsEnabled());
        EXPECT_FALSE(vehicle->crashCollider->IsEnabled());
    }
    // Clear at once, the body comes back when the crash is over.
    b->GetTransform().SetPosition({0, 0, 4.16f});
    RunFixedSteps(2);
    ASSERT_TRUE(a->crashed);
    b->GetTransform().SetPosition({0, 0, 12});
    // Time now runs without the cars being put back, and the half second takes it past the end of
    // the recovery.
    RunSeconds(a->crashRecoveryTime + 0.5);
    EXPECT_FALSE(a->crashed);
    EXPECT_FALSE(a->clearingCrash);
    EXPECT_TRUE(a->bodyCollider->IsEnabled());

    // Its weight back, a crashed car comes down on the road: that is no new crash.
    Spawn("name: Road\nposition: [60, -0.5, 0]\nBoxCollider: {size: [20, 1, 20]}\n");
    // Made at the origin, where the other cars have been standing, it is moved to its own piece of
    // road before any step is run.
    const Ref<TrafficVehicle> c = car(0, 0);
    c->GetTransform().SetPosition({60, 0, 0});
    RunFixedSteps(2);
    c->BeginCrash();
    RunSeconds(1.5);
    // The box begins 0.3 above the car's origin (0.9 less half of 1.2) and the road's top is at 0,
    // so a car that has come down lies near -0.3.
    ASSERT_LT(c->Position().y, -0.2f) << "the crashed car did not come down";
    // With the 1.5 s above this makes the recovery time plus 0.2 s, just past the end of the
    // crash.
    RunSeconds(c->crashRecoveryTime - 1.3);
    EXPECT_FALSE(c->crashed);
    EXPECT_TRUE(c->bodyCollider->IsEnabled());
    RunSeconds(1);
    EXPECT_FALSE(c->crashed) << "the body back on the road began the crash again";
}

TEST_F(TrafficManagerTest, ACarStopsForAMachinePullingOutInFrontOfItAndDrivesOnWhenItHasGone) {
    // Layer 29, the truck's, is added to the mask so that the cars look for it as well as for each
    // other.
    traffic->trafficLayerMask = LayerMask::Of(22, 29);
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(3);
    // The eastbound car farthest west, driving at its speed.
    Ref<TrafficVehicle> car;
    // Eastbound cars run at negative z. An x below 100 leaves at least 100 m of road ahead, and
    // the smallest x wins.
    for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
        if (vehicle->GetTransform().Forward().x > 0.9f && vehicle->Position().z < 0 && vehicle->Position().x < 100 &&
            (!car || vehicle->Position().x < car->Position().x)) {
            car = vehicle;
        }
    }
    ASSERT_TRUE(car);
    ASSERT_GT(car->speed, 10.0f);
    // A truck's chassis, 8.1 m long, pulls out of a side road 20 m ahead at 10 km/h, across the car's lane; it stops
    // in the lane, within a few metres of the car's bonnet once the car has braked.
    Vector3 at = car->Position() + Vector3(20, 0, -8);
    // The truck's centre stops 1 m past the car's line, so its 8.1 m lie right across the lane.
    const float laneMiddle = car->Position().z + 1;
    // The truck is kinematic because the test moves it by setting its position; the car cannot
    // push it away.
    GameObject& truck = Spawn(fmt::format(R"(name: Truck
position: [{}, 0, {}]
layer: 29
Rigidbody: {{mass: 18, isKinematic: true}}
BoxCollider: {{size: [2.4, 0.76, 8.1], center: [0, 0.98, 0]}}
TrafficObstacleVehicle: {{body: ., bodyCollider: .}}
)",
                                          at.x, at.z));
    for (int frame = 0; frame < 150; ++frame) {
        // At 10 km/h it goes 2.78 m a second, or 0.093 m a frame. The 9 m to the stopping point
        // take about 97 of the 150 frames, and the minimum holds it there.
        at.z = std::min(at.z + 10 / 3.6f / 30, laneMiddle);
        truck.GetTransform().SetPosition(at);
        RunFrames(1);
        ASSERT_FALSE(car->crashed) << "the car ran into the truck " << frame << " frames after it pulled out";
    }
    EXPECT_TRUE(car->blocked);
    EXPECT_EQ(car->speed, 0.0f);
    // Measured between centres: less 2.1 for the car's front half and 1.2 for half the truck's
    // width, 9 m leaves a gap of at most 5.7 m.
    EXPECT_LT(at.x - car->Position().x, 9.0f) << "the car stopped far short";
    // The truck drives on out of the lane: the car gets going again.
    truck.GetTransform().SetPosition(at + Vector3(0, 0, 12));
    // The truck is 12 m further on, its tail well past the lane, and the car has two seconds to
    // pick up speed.
    RunSeconds(2);
    EXPECT_FALSE(car->blocked);
    EXPECT_GT(car->speed, 5.0f);
    EXPECT_FALSE(car->crashed);
}

TEST_F(TrafficManagerTest, TheDensityChoosesHowManyAndAZeroWeightIsNeverChosen) {
    // Each step adds seven cars up to 3, which gives 21. A density of 4 is held to the same 21,
    // and -1 gives the 14 of density 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 7}, {3, 21}, {4, 21}, {2, 14}, {-1, 14}};
    for (const auto& [density, expected] : cases) {
        traffic->SetDensity(density);
        EXPECT_EQ(traffic->maxVehicles, expected) << density;
    }
    // The pick is random, so it is repeated. A row of nothing but zeros gives an empty reference.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(traffic->PickPrefab({0}), Ref<TrafficVehicle>());
        EXPECT_EQ(traffic->PickPrefab({2}), traffic->vehiclePrefabs.front());
    }
}

TEST_F(TrafficManagerTest, WorksOnTheRoadCloseItWhileTheyAreInPlayAndOpenItWhenTheyGo) {
    const auto blockedCount = [] {
        int blocked = 0;
        for (const WaypointNode& node : WaypointNode::GetAllNodes()) {
            blocked += node.blocked ? 1 : 0;
        }
        return blocked;
    };
    // The box is 20 m wide across the road and so covers both lanes for 40 m.
    GameObject& block = Spawn("name: Works\nposition: [0, 0, 0]\nBoxCollider: {size: [40, 4, 20], isTrigger: true}");
    traffic->SetAreaBlocked(*block.GetComponent<BoxCollider>(), true);
    EXPECT_GT(blockedCount(), 6);
    traffic->SetAreaBlocked(*block.GetComponent<BoxCollider>(), false);
    EXPECT_EQ(blockedCount(), 0);

    // A job's scenery on the road's northern lane only, its box an outline out of the physics: the other lane stays
    // open.
    GameObject& works = Spawn("name: Lane Works\nposition: [0, 0, 2.5]\nBoxCollider: {size: [40, 4, 4], enabled: "
                              "false}\nTrafficBlocker: {box: .}");
    RunFrames(1);
    // Centred at z 2.5 and 4 m wide, the box reaches from 0.5 to 4.5 and leaves the lane at -2.5
    // outside.
    const int closed = blockedCount();
    EXPECT_GT(closed, 3);
    for (const WaypointNode& node : WaypointNode::GetAllNodes()) {
        if (node.position.z < 0 && std::abs(node.position.x) < 20) {
            EXPECT_FALSE(node.blocked) << "the southern lane at " << node.position.x;
        }
    }
    Destroy(Ref<Object>(&works));
    // Destroy is carried out with the frame, and the road opens only then.
    RunFrames(1);
    EXPECT_EQ(blockedCount(), 0) << "the works gone, the lane is open again";

    // Works that outlast the traffic (the game's scene ends with the manager first) leave no road closed.
    Spawn("name: Late Works\nposition: [0, 0, 2.5]\nBoxCollider: {size: [40, 4, 4], enabled: false}\nTrafficBlocker: "
          "{box: .}");
    RunFrames(1);
    EXPECT_GT(blockedCount(), 3);
    // The manager goes at once while the works are still there, and no frame follows: the nodes
    // must be open by the time the call returns.
    DestroyImmediate(Ref<Object>(traffic.Get()));
    EXPECT_EQ(blockedCount(), 0);
}

TEST_F(TrafficManagerTest, TheCrossingsWithoutLightsAreSetUpOnceAndTheirQueuesEmptyWhenTrafficStops) {
    // The arms lie on layer 2, the one in the manager's signalLayerMask.
    GameObject& junctions = Spawn("name: Junctions\nchildren:\n"
                                  "  - {name: East, layer: 2, BoxCollider: {isTrigger: true}, JunctionArm: {}}\n"
                                  "  - {name: West, layer: 2, BoxCollider: {isTrigger: true}, JunctionArm: {}}\n");
    traffic->junctionRoot = &junctions;
    traffic->SetupJunctions();
    traffic->SetupJunctions();
    ASSERT_EQ(traffic->junctionArms.size(), 2u) << "a second set-up adds no arm twice";
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(2);
    ASSERT_FALSE(traffic->GetVehicles().empty());
    JunctionArm& east = *traffic->junctionArms.front();
    // The car is put into the queue by hand and told of its arm, so both sides are set as for a
    // car that waits there.
    east.queue.push_back(traffic->GetVehicles().front());
    traffic->GetVehicles().front()->SetJunction(&east);
    traffic->SetSuspended(true);
    EXPECT_FALSE(east.HasVehicles());
    traffic->SetSuspended(false);
}

TEST_F(TrafficManagerTest, TheDebugCameraStepsThroughTheCarsAndRidesBehindOne) {
    traffic->SetDensity(1);
    traffic->Restart();
    RunSeconds(3);
    GameObject& rig = Spawn("name: Rig\nCamera: {}\nTrafficDebugCamera: {followCamera: .}");
    TrafficDebugCamera& debug = *rig.GetComponent<TrafficDebugCamera>();
    const auto& vehicles = traffic->GetVehicles();
    ASSERT_GT(vehicles.size(), 2u);
    // The index starts at 0, and stepping back from it wraps to the last car.
    debug.SelectPrevious(); // from the first, round to the last
    EXPECT_EQ(debug.targetIndex, static_cast<std::int32_t>(vehicles.size()) - 1);
    EXPECT_EQ(debug.target, vehicles.back());
    debug.SelectNext();
    EXPECT_EQ(debug.targetIndex, 0);
    // The place is worked out from the car as it stands now; no frame has run since the selection,
    // so the camera must already be there.
    const Vector3 behind = vehicles.front()->Position() - vehicles.front()->GetTransform().Forward() * debug.distance +
                           Vector3(0, debug.height, 0);
    EXPECT_LT((rig.GetTransform().Position() - behind).Magnitude(), 1e-3f);
}

TEST(TrafficLightTest, ThePhasesTurnWithTheTicks) {
    TrafficLight light;
    // Each phase has a number of ticks and a state. The first tick ends red, the second ends
    // green, which takes a tick despite its 0, the third leaves yellow on and the fourth goes back
    // to red.
    light.phases = {{1, TrafficLightState::Red}, {0, TrafficLightState::Green}, {2, TrafficLightState::Yellow}};
    EXPECT_EQ(light.CurrentState(), TrafficLightState::Red);
    light.Tick(); // a phase of one tick lasts one tick
    EXPECT_EQ(light.CurrentState(), TrafficLightState::Green);
    light.Tick(); // one of none ends on its first
    EXPECT_EQ(light.CurrentState(), TrafficLightState::Yellow);
    light.Tick();
    EXPECT_EQ(light.CurrentState(), TrafficLightState::Yellow);
    light.Tick();
    EXPECT_EQ(light.CurrentState(), TrafficLightState::Red);
}

} // namespace
} // namespace sitework::test
