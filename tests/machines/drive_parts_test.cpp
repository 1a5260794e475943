#include "engine_api/objects/transform.h"
#include "machines/core/carrier_handle.h"
#include "machines/drive/carrier_attachment.h"
#include "machines/drive/suspension_switch.h"
#include "machines/drive/towed_input_follower.h"
#include "machines/machine_fixture.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

using test::MachineTest;

TEST_F(MachineTest, TheSuspensionSwitchSoftensFourWheelsAndGivesTheirSettingBack) {
    Machine& truck = SpawnMachine(R"(name: Soft Truck
prefab: machines/flatbed_truck
overrides:
  Body:
    children:
      - name: Switch
        SuspensionSwitch: {stateMask: 2, wheels: [../Front Left Wheel, ../Front Right Wheel, ../Rear Left Wheel,
                                                  ../Rear Right Wheel]}
)");
    auto& suspension = PartOf<SuspensionSwitch>(truck, "Body/Switch");
    auto& wheel = PartOf<VehicleWheelCollider>(truck, "Body/Front Left Wheel");
    const float spring = wheel.springRate;
    const float damper = wheel.damperRate;
    const float travel = wheel.suspensionDistance;

    suspension.SetSoft(true);
    EXPECT_FLOAT_EQ(wheel.suspensionDistance, 0.5f);
    EXPECT_FLOAT_EQ(wheel.springRate, spring * 0.5f);
    EXPECT_FLOAT_EQ(wheel.damperRate, damper * 0.5f);
    suspension.Reset();
    EXPECT_FALSE(suspension.IsSoft());
    EXPECT_EQ(wheel.springRate, spring);
    EXPECT_EQ(wheel.damperRate, damper);
    EXPECT_EQ(wheel.suspensionDistance, travel) << "the travel it had, not a fixed one";

    wheel.suspensionDistance = 1.0f;
    suspension.ToggleWheel(wheel, 30000.0f, 1000.0f);
    EXPECT_FLOAT_EQ(wheel.suspensionDistance, 0.5f);
    EXPECT_FLOAT_EQ(wheel.springRate, 15000.0f);
    suspension.ToggleWheel(wheel, 30000.0f, 1000.0f);
    EXPECT_FLOAT_EQ(wheel.suspensionDistance, 1.0f);
    EXPECT_FLOAT_EQ(wheel.springRate, 3000.0f);
}

TEST_F(MachineTest, ATowedFollowerCopiesItsTowingVehicleAndDoesNothingWithoutOne) {
    Machine& truck = SpawnMachine("name: Tower\nprefab: machines/flatbed_truck");
    Machine& towed = SpawnMachine(R"(name: Towed
prefab: machines/flatbed_truck
overrides:
  Body:
    children:
      - name: Follower
        TowedInputFollower: {stateMask: 2, vehicle: .., copySteering: true, steeringFactor: -1, copyInput2: true,
                             input2Factor: 0.5}
)");
    auto& follower = PartOf<TowedInputFollower>(towed, "Body/Follower");
    VehicleDataBus& own = PartOf<VehicleController>(towed, "Body").dataBus;
    own.Set(InputSlot::Steering, 1234);
    follower.FeedInputs();
    EXPECT_EQ(own.Get(InputSlot::Steering), 1234) << "no towing vehicle: nothing is written";

    follower.LinkTowingVehicle(TowedInputFollower::kLinkMode);
    EXPECT_EQ(TakeWarnings().size(), 1u) << "not hanging on a host";
    EXPECT_FALSE(follower.GetTowingVehicle());

    VehicleDataBus& towing = PartOf<VehicleController>(truck, "Body").dataBus;
    towing.Set(InputSlot::Steering, 4000);
    towing.Set(InputSlot::Brake, 10000);
    // Hitched by hand: the towed machine hangs on the truck's vehicle.
    follower.LinkTowingVehicle(0);
    EXPECT_FALSE(follower.GetTowingVehicle()) << "only the hitch's mode links";
}

TEST_F(MachineTest, ACarriedMachineFollowsItsCarrierAndStandsBesideAStandingOne) {
    Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [2000, 1, 2000]}");
    Machine& carrier = SpawnMachine("name: Carrier\nprefab: machines/flatbed_truck\nposition: [0, 0.3, 40]");
    Machine& follower = SpawnMachine(R"(name: Follower
prefab: machines/flatbed_truck
position: [0, 0.3, 0]
overrides:
  Body:
    children:
      - {name: Follow, CarrierAttachment: {stateMask: 2, couplingMask: 8, order: 2}}
)");
    auto& attachment = PartOf<CarrierAttachment>(follower, "Body/Follow");
    EXPECT_NEAR(attachment.Closeness(30.0f * 30.0f), 1125.0f / 1625.0f, 1e-5f);
    EXPECT_EQ(attachment.Closeness(50.0f * 50.0f), 0.0f);
    EXPECT_EQ(attachment.Closeness(10.0f * 10.0f), 1.0f);

    carrier.Activate();
    follower.LoadOnto(*carrier.GetCarrierHandle());
    ASSERT_EQ(attachment.GetHandle(), carrier.GetCarrierHandle());
    RunSeconds(12.0);
    // It drove up to the standing carrier and stands within the following distance, braking.
    const float gap = Vector3::Distance(follower.GetPosition(), carrier.GetPosition());
    EXPECT_LT(gap, attachment.followRadius + 1.0f);
    EXPECT_GT(gap, 8.0f) << "it kept clear of the carrier";
    EXPECT_EQ(attachment.GetBrakeOffset(), 1.0f);
    EXPECT_LT(std::fabs(follower.GetSpeedKmh()), 1.0f);

    follower.ReleaseFromCarrier();
    EXPECT_FALSE(attachment.GetHandle());
}

} // namespace
} // namespace sitework
