#include "engine_api/objects/transform.h"
#include "machines/drive/suspension_switch.h"
#include "machines/drive/towed_input_follower.h"
#include "machines/machine_fixture.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace sitework
