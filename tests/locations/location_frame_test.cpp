/*
 * Drives the location manager through single updates in a spawned scene and checks which places
 * hold a machine, which of them open and which stage areas are entered or left. The fixture's
 * constructor spawns the scene, lets the fleet create its machines and puts the truck under
 * control. Each test then moves a machine and calls UpdateFrame itself, since the checks read what
 * that update left in the manager, the places and the area log.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "locations/core/location_manager.h"
#include "locations/location_fixture.h"
#include "machines/core/machine.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/fleet/fleet_manager.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// The game's truck on flat ground, with the low-loader's tow eye behind its jaw, in a yard of 40 m about the origin,
/// with two spawn poses; the yard lies in stage area 1 and the land east of x = 100 in area 3.
constexpr std::string_view kScene = R"(name: Site
children:
  - name: Ground
    BoxCollider: {size: [400, 1, 400], center: [0, -0.5, 0]}
  - name: Fleet
    FleetManager:
      machineIdNames: [{id: 1, name: flatbed_truck}, {id: 4, name: low_loader}]
      records: [{id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]},
                {id: 4, kindFlags: 1, footprintSize: [2.6, 2.2, 10.3]}]
      startFleet: [{id: 1, position: [0, 0, 0]}, {id: 4, position: [0, 0, -11.1]}]
  - name: Places
    LocationManager:
      locations:
        - {name: CompanyYard, kind: StageYard, requiredStage: 1, position: [0, 0, 0], trackingRadius: 60,
           outline: [[-20, 0, -20], [20, 0, -20], [20, 0, 20], [-20, 0, 20]],
           spawnPoses: [{position: [-10, 0, 10]}, {position: [10, 0, 10]}]}
        - {name: Supplier, kind: Supplier, requiredStage: 1, position: [70, 0, 0], trackingRadius: 25,
           outline: [[55, 0, -15], [85, 0, -15], [85, 0, 15], [55, 0, 15]]}
      stageAreas:
        - {stageId: 1, bounds: [[-100, -100], [100, -100], [100, 100], [-100, 100]]}
        - {stageId: 3, bounds: [[100, -100], [300, -100], [300, 100], [100, 100]]}
)";

/// Keeps the stage-area events.
struct AreaLog : Trackable {
    // Pairs of area id and entered flag, in order of arrival, so a test can check that one area is
    // left before the next is entered.
    std::vector<std::pair<int, bool>> events;
    AreaLog() { EventChannelRegistry::SiteAreaChanged.Add({this, &AreaLog::OnArea}); }
    ~AreaLog() override { EventChannelRegistry::SiteAreaChanged.Remove({this, &AreaLog::OnArea}); }
    void OnArea(const SiteAreaChangedArgs& args) { events.emplace_back(args.area, args.entered); }
};

class LocationFrameTest : public LocationTest {
protected:
    LocationFrameTest() {
        GameObject& site = Spawn(kScene);
        fleet = site.GetTransform().Find("Fleet")->GetGameObject().GetComponent<FleetManager>();
        manager = site.GetTransform().Find("Places")->GetGameObject().GetComponent<LocationManager>();
        // The components get their first frames before the fleet is asked to spawn. The spawning
        // is a coroutine, so it too needs frames before the truck can be looked up.
        RunFrames(3);
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
        truck = fleet->GetMachineInstance(1);
        // GoogleTest's fatal assertions cannot be used in a constructor, so the failure is
        // recorded and the set-up left by hand before the null truck is used.
        if (!truck) {
            ADD_FAILURE() << "no truck; errors: " << testing::PrintToString(TakeErrors());
            return;
        }
        fleet->SetCurrentMachine(truck);
        truck->Activate();
        truck->SetState(Machine::kDriving);
        RunFrames(1);
    }

    // Runs one frame after the teleport, in which physics may already move the truck a little. The
    // caller still has to call UpdateFrame before it checks the tracking.
    void MoveTruck(const Vector3& position) {
        truck->Teleport(Machine::kExactPosition, Machine::kMove, position, Quaternion::Identity());
        RunFrames(1);
    }

    Ref<FleetManager> fleet;
    Ref<LocationManager> manager;
    Ref<Machine> truck;
    // Subscribed before the constructor's body runs, so area events from the set-up frames are in
    // the log as well.
    AreaLog areas;
};

TEST_F(LocationFrameTest, TheControlledMachineIsTrackedInThePlacesItStandsIn) {
    MoveTruck({0, 0, 0});
    manager->UpdateFrame();
    const Ref<Location> yard = manager->FindLocation("CompanyYard");
    ASSERT_TRUE(yard);
    EXPECT_TRUE(yard->ContainsMachine(*truck->GetRecord()));
    EXPECT_TRUE(yard->IsUnlocked());
    EXPECT_EQ(manager->GetCurrentLocation(), yard);
    EXPECT_EQ(manager->GetCurrentSiteName(), "CompanyYard");
    EXPECT_THAT(areas.events, testing::ElementsAre(std::pair(1, true)));

    // x = 150 is past the yard's edge at 20 and the supplier's at 85, so no place holds the truck.
    // It is also past the border at 100, which takes it from stage area 1 into area 3.
    MoveTruck({150, 0, 0});
    manager->UpdateFrame();
    EXPECT_FALSE(yard->ContainsMachine(*truck->GetRecord()));
    EXPECT_FALSE(manager->GetCurrentLocation());
    EXPECT_EQ(manager->GetCurrentSiteName(), "CompanyYard"); // the last site stays named
    EXPECT_THAT(areas.events, testing::ElementsAre(std::pair(1, true), std::pair(1, false), std::pair(3, true)));
}

TEST_F(LocationFrameTest, AMachineDrivenIntoAPlaceIsFoundThereAndOpensIt) {
    // Driving moves the body; the machine's own object stays where it was set down.
    Transform& body = truck->GetBodyTransform();
    // The test proves something only if body and object are separate transforms.
    ASSERT_NE(&body, &truck->GetTransform());
    const Ref<Location> supplier = manager->FindLocation("Supplier");
    ASSERT_TRUE(supplier);
    EXPECT_FALSE(supplier->IsUnlocked());
    // The centre of the supplier's outline, which spans x 55 to 85. The truck's own object stays
    // in the yard, so a manager that read that transform would fail the checks below.
    body.SetPosition({70, 0, 0});
    manager->UpdateFrame();
    EXPECT_TRUE(supplier->ContainsMachine(*truck->GetRecord()));
    EXPECT_TRUE(supplier->IsUnlocked()) << "found by the first machine that drives in";
    EXPECT_EQ(manager->GetCurrentLocation(), supplier);
    EXPECT_FALSE(manager->FindLocation("CompanyYard")->ContainsMachine(*truck->GetRecord()));
}

TEST_F(LocationFrameTest, AMachineBeyondTheHeightLimitsIsPutBackAtItsPlace) {
    MoveTruck({0, 0, 0});
    manager->UpdateFrame(); // tagged with the yard
    // Teleported directly rather than through MoveTruck, so no frame runs before the update looks
    // at the height of exactly 100.
    truck->Teleport(Machine::kExactPosition, Machine::kMove, {5, 100, 5}, Quaternion::Identity());
    manager->UpdateFrame();
    EXPECT_GT(truck->GetPosition().y, 99) << "at the limit (and falling for a frame) it stays";
    // MoveTruck runs a frame in which the truck can fall slightly; the extra half metre keeps it
    // above 100 when the update looks.
    MoveTruck({5, 100.5f, 5});
    manager->UpdateFrame();
    TakeWarnings();
    const Vector3 at = truck->GetPosition();
    EXPECT_LT(at.y, 10.0f);
    // Staying at (5, 5) would leave the truck about 15.8 m from this pose, and the yard's second
    // pose is 20 m away, so the 8 m tolerance rules out both.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {-10, 0, 10}), 8.0f) << "at the yard's first spawn pose";
}

/// The trailer that the controlled truck tows is tracked with it, so a job that asks for the trailer in a place finds
/// it there.
TEST_F(LocationFrameTest, ATrailerTowedByTheControlledMachineIsTrackedWithIt) {
    HostCouplingPoint& hitch =
        *truck->GetTransform().Find("Body/Hitch")->GetGameObject().GetComponent<HostCouplingPoint>();
    RunSeconds(0.5); // both settle on their wheels and their reaches meet
    ASSERT_TRUE(hitch.HasCandidate());
    hitch.ToggleCoupling();
    ASSERT_TRUE(truck->HasImplement());
    const Ref<Machine> trailer = truck->GetImplement();
    const Ref<Location> supplier = manager->FindLocation("Supplier");
    // Only the trailer's body is moved, and no frame runs before the update, so the coupling
    // cannot pull the two together. Trailer inside and truck outside shows that each is tracked by
    // its own position.
    trailer->GetBodyTransform().SetPosition({70, 0, 0});
    manager->UpdateFrame();
    EXPECT_TRUE(supplier->ContainsMachine(*trailer->GetRecord()));
    EXPECT_FALSE(supplier->ContainsMachine(*truck->GetRecord()));
}

} // namespace
} // namespace sitework::test
