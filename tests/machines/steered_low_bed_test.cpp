#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "machines/core/machine.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/drive/towed_input_follower.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/fleet_fixture.h"
#include "machines/machine_fixture.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The truck of the game's content with the steered low-bed's tow eye just behind its jaw coupling, on flat ground.
constexpr std::string_view kFleetYaml = R"(name: Fleet
FleetManager:
  prefabFolder: machines/
  machineIdNames:
    - {id: 1, name: flatbed_truck}
    - {id: 17, name: steered_low_bed}
  records:
    - {id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 17, kindFlags: 1, footprintSize: [2.6, 2.2, 13.2]}
  startFleet:
    - {id: 1, position: [0, 0, 0]}
    - {id: 17, position: [0, 0, -11.1]}
TestHud: {}
TestLocations: {}
)";

class SteeredLowBedTest : public FleetTest {
protected:
    SteeredLowBedTest() {
        Spawn("name: Ground\nBoxCollider: {size: [400, 1, 400], center: [0, -0.5, 0]}");
        LoadFleet(kFleetYaml);
        SpawnFleet();
        fleet->SetCurrentMachine(fleet->GetMachineInstance(1));
        RunSeconds(0.5);
    }

    Machine& Truck() { return *fleet->GetMachineInstance(1); }
    Machine& Trailer() { return *fleet->GetMachineInstance(17); }
    template <class T>
    static T& PointOf(Machine& machine, std::string_view path) {
        return *machine.GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }
    HostCouplingPoint& Hitch() { return PointOf<HostCouplingPoint>(Truck(), "Body/Hitch"); }
    TowedInputFollower& Follower() { return *Trailer().GetGameObject().GetComponentInChildren<TowedInputFollower>(); }
    float RearSteer() { return PointOf<VehicleWheelCollider>(Trailer(), "Body/Rear Left Wheel").GetSteerAngle(); }
    float FrontSteer() { return PointOf<VehicleWheelCollider>(Trailer(), "Body/Front Left Wheel").GetSteerAngle(); }

    /// Drives the truck at `speed` m/s, turning at `turn` degrees a second about its up axis, as its drive would.
    void Drive(double seconds, float speed, float turn) {
        for (int step = 0; step < static_cast<int>(seconds * 50); ++step) {
            Rigidbody& body = *Truck().GetBody();
            body.SetVelocity(Truck().GetBodyTransform().Forward() * speed);
            body.SetAngularVelocity(Vector3{0, turn * 3.14159265f / 180.0f, 0});
            RunFixedSteps(1);
        }
    }
};

/// Hitched to the flatbed, its rear axle steers from the angle between the two, against the truck's turn, and comes
/// back straight once the trailer is in line behind the truck again.
TEST_F(SteeredLowBedTest, ItsRearAxleSteersAgainstTheTrucksTurnAndStraightensBehindIt) {
    ASSERT_TRUE(Hitch().HasCandidate());
    Hitch().ToggleCoupling();
    ASSERT_TRUE(Hitch().IsCoupled());
    RunFrames(2);
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kOnHost);
    ASSERT_TRUE(Follower().GetTowingVehicle()) << "found on hitching";

    Drive(3, 3, 0);
    EXPECT_NEAR(Follower().GetSteering(), 0, 1e-4f) << "straight on: within the dead zone";
    Drive(3, 3, 25); // a right turn: the tail swings out to the right by steering left
    EXPECT_GT(Follower().GetAngle(), 3.0f);
    EXPECT_LT(Follower().GetSteering(), -0.1f);
    EXPECT_LT(RearSteer(), -2.0f);
    EXPECT_EQ(FrontSteer(), 0.0f) << "the front axle is fixed";
    Drive(3, 3, -25); // and a left turn the other way
    EXPECT_LT(Follower().GetAngle(), -3.0f);
    EXPECT_GT(RearSteer(), 2.0f);
    Drive(8, 3, 0);
    EXPECT_EQ(Follower().GetAngle(), 0.0f) << "in line behind the truck again";
    EXPECT_NEAR(RearSteer(), 0.0f, 0.5f);
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
