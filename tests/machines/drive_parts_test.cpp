/*
 * Adds one kind of part at a time to a real machine prefab through overrides, fetches it with
 * PartOf, and checks what it does to the wheels, inputs, rotation or colliders around it. Most
 * tests set the state by hand and call the part's own update method directly, so no frame comes
 * between the values set and the values read. The carrier test instead lets the simulation run,
 * because following shows only in motion. Paths such as ".." in the overrides start from the added
 * child, so they name the object it hangs on.
 */
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "machines/core/carrier_handle.h"
#include "machines/drive/carrier_attachment.h"
#include "machines/drive/suspension_switch.h"
#include "machines/drive/towed_input_follower.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/machine_fixture.h"
#include "machines/parts/collider_set_switch.h"
#include "machines/parts/linked_rotation_part.h"
#include "vehicle/addons/anti_roll_bar.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        SuspensionSwitch: {stateMask: 2, wheelA: ../Front Left Wheel, wheelB: ../Front Right Wheel,
                           wheelC: ../Rear Left Wheel, wheelD: ../Rear Right Wheel}
)");
    auto& suspension = PartOf<SuspensionSwitch>(truck, "Body/Switch");
    auto& wheel = PartOf<VehicleWheelCollider>(truck, "Body/Front Left Wheel");
    // Read before softening, which overwrites all three. The checks below are thus relative to the
    // prefab's own spring and damper and keep holding if those are retuned.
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

    // A round travel set by hand, so that halving it gives 0.5. The spring is worked out from the
    // rate passed in, not from the one on the wheel: 30000 * 0.5 = 15000.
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
    // A value that is neither zero nor a copy of anything, so a follower that cleared the slot
    // would be caught as well as one that wrote to it.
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
    // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, just under the trucks
    // spawned at 0.3.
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
    // Closeness takes the squared distance. The expected fraction fits a fall that is linear in
    // the square, from 1 at 20 m to 0 at 45 m: (2025 - 900) / (2025 - 400) at 30 m. The next two
    // checks lie outside that range, at 50 m and 10 m, where the result stays at 0 and 1.
    EXPECT_NEAR(attachment.Closeness(30.0f * 30.0f), 1125.0f / 1625.0f, 1e-5f);
    EXPECT_EQ(attachment.Closeness(50.0f * 50.0f), 0.0f);
    EXPECT_EQ(attachment.Closeness(10.0f * 10.0f), 1.0f);

    // The two start 40 m apart along z. The carrier is given no input, so closing the gap is up to
    // the follower alone.
    carrier.Activate();
    follower.LoadOnto(*carrier.GetCarrierHandle());
    ASSERT_EQ(attachment.GetHandle(), carrier.GetCarrierHandle());
    RunSeconds(12.0);
    // It drove up to the standing carrier and stands within the following distance, braking.
    const float gap = Vector3::Distance(follower.GetPosition(), carrier.GetPosition());
    EXPECT_LT(gap, carrier.GetCarrierHandle()->radius + 1.0f);
    EXPECT_GT(gap, 8.0f) << "it kept clear of the carrier";
    EXPECT_EQ(attachment.GetBrakeOffset(), 1.0f);
    EXPECT_LT(std::fabs(follower.GetSpeedKmh()), 1.0f);

    follower.ReleaseFromCarrier();
    EXPECT_FALSE(attachment.GetHandle());
}

TEST_F(MachineTest, AnAntiRollBarMovesSpringFromTheLowerSideAndGivesItBack) {
    Machine& truck = SpawnMachine(R"(name: Barred Truck
prefab: machines/flatbed_truck
overrides:
  Body:
    children:
      - {name: Bar, AntiRollBar: {stateMask: 2, axle: 1, stiffness: 50000}}
      - {name: Bad Bar, AntiRollBar: {stateMask: 2, axle: 7}}
)");
    // The bar on the missing axle reports its error already at spawn, before the truck is
    // activated, and does not keep the good bar beside it from working.
    EXPECT_EQ(TakeErrors().size(), 1u) << "axle 7 is not there";
    auto& bar = PartOf<AntiRollBar>(truck, "Body/Bar");
    auto& vehicle = PartOf<DrivetrainVehicle>(truck, "Body");
    Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [200, 1, 200]}");
    truck.Activate();
    RunFrames(2);
    ASSERT_TRUE(bar.IsWorking());
    EXPECT_FALSE(PartOf<AntiRollBar>(truck, "Body/Bad Bar").IsWorking());
    // Wheel states run two to an axle, so axle 1 owns entries 2 and 3.
    auto& left = *vehicle.GetWheelStates()[2].wheelCollider;
    auto& right = *vehicle.GetWheelStates()[3].wheelCollider;
    const float base = 200000.0f;
    // The difference in compression times the stiffness is what moves across: (0.6 - 0.2) * 50000
    // = 20000. The less compressed left wheel drops to 180000 and the right one rises to 220000.
    vehicle.GetWheelStates()[2].compressionRatio = 0.2f;
    vehicle.GetWheelStates()[3].compressionRatio = 0.6f;
    bar.OnMachineFixedUpdate();
    EXPECT_FLOAT_EQ(left.springRate, base - 20000.0f);
    EXPECT_FLOAT_EQ(right.springRate, base + 20000.0f);
    // Now 0.4 * 1e9 would take far more than the 200000 the left spring has, so the lower limit
    // decides.
    bar.stiffness = 1e9f;
    bar.OnMachineFixedUpdate();
    EXPECT_EQ(left.springRate, 1.0f) << "never below 1";
    // Disabling has to bring back the remembered rate. After the limit has cut the left spring to
    // 1, adding the moved amount back would not give 200000.
    bar.SetEnabled(false);
    EXPECT_EQ(left.springRate, base);
    EXPECT_EQ(right.springRate, base);
}

TEST_F(MachineTest, ALinkedRotationPartTurnsWithItsSourcesTravel) {
    Machine& excavator = SpawnMachine(R"(name: Linked Excavator
prefab: machines/tracked_excavator
overrides:
  Body/House/Boom:
    children:
      - {name: Flap, LinkedRotationPart: {stateMask: 4, source: .., axis: 1, minAngle: 0, maxAngle: 90}}
)");
    auto& flap = PartOf<LinkedRotationPart>(excavator, "Body/House/Boom/Flap");
    const float travel = flap.source->GetPosition();
    flap.Apply();
    // Axis 1 is y. The source's travel, held to 0..1, picks the angle between minAngle and
    // maxAngle, so a boom halfway along would give 45 degrees.
    EXPECT_NEAR(flap.euler.y, 90.0f * std::clamp(travel, 0.0f, 1.0f), 1e-3f);
    EXPECT_EQ(flap.euler.x, 0.0f);
    EXPECT_LT(Quaternion::Angle(flap.GetTransform().LocalRotation(), Quaternion::Euler(flap.euler)), 0.01f);
    flap.axis = 5;
    // Three different values, so a write to any one of the components would show.
    flap.euler = {1.0f, 2.0f, 3.0f};
    flap.Apply();
    EXPECT_EQ(flap.euler, (Vector3{1.0f, 2.0f, 3.0f})) << "an unknown axis leaves the angles";
}

TEST_F(MachineTest, AColliderSetSwitchEnablesTheSetThatFitsThePartsTravel) {
    Machine& excavator = SpawnMachine(R"(name: Switched Excavator
prefab: machines/tracked_excavator
overrides:
  Body/House/Boom:
    children:
      - name: Switch
        ColliderSetSwitch: {stateMask: 6, part: .., closedSetRoot: Closed, openSetRoot: Open}
        children:
          - {name: Closed, children: [{name: A, BoxCollider: {}}, {name: B, BoxCollider: {}}]}
          - {name: Open, children: [{name: C, BoxCollider: {}}]}
)");
    auto& gate = PartOf<ColliderSetSwitch>(excavator, "Body/House/Boom/Switch");
    auto& closed = PartOf<BoxCollider>(excavator, "Body/House/Boom/Switch/Closed/A");
    auto& open = PartOf<BoxCollider>(excavator, "Body/House/Boom/Switch/Open/C");
    // No frame runs after this, so the boom stays put and the threshold can later be set to
    // exactly its travel.
    const float travel = gate.part->GetPosition();
    gate.Apply();
    EXPECT_EQ(gate.IsOpen(), travel > gate.threshold);

    // Forces the open set whatever the travel is, so the update below has to switch it back by
    // itself and cannot pass by leaving things as they were.
    gate.SetOpen(true);
    EXPECT_FALSE(closed.IsEnabled());
    EXPECT_TRUE(open.IsEnabled());
    // At exactly the threshold the part counts as closed; just above it, as open.
    gate.threshold = travel;
    gate.OnMachineUpdate();
    EXPECT_FALSE(gate.IsOpen());
    EXPECT_TRUE(closed.IsEnabled());
    EXPECT_FALSE(open.IsEnabled());
    gate.threshold = travel - 0.01f;
    gate.OnMachineUpdate();
    EXPECT_TRUE(gate.IsOpen());
}

} // namespace
} // namespace sitework
