/*
 * Checks the track and wheel input logic, the differential node, three simple vehicles and the
 * aerodynamic surface. The input table, differential and surface tests call their code directly
 * and compare figures worked out by hand. The vehicle tests build a GameObject from scene text
 * over the fixture's ground, run a frame so that the vehicle can set itself up, write commands
 * into its public fields and let the engine step. They then read wheel angles, brake torques,
 * speed limits and forward speed back from the vehicle. The wheel input test goes one stage
 * further out and queues key events instead of writing the fields.
 */
#include "engine/input/input_event.h"
#include "engine_api/input/key_code.h"
#include "engine_api/objects/transform.h"
#include "probe_node.h"
#include "support/engine_test.h"
#include "vehicle/addons/aerodynamic_surface.h"
#include "vehicle/controllers/simple_track_vehicle.h"
#include "vehicle/controllers/simple_tracked_machine.h"
#include "vehicle/controllers/simple_wheel_vehicle.h"
#include "vehicle/controllers/track_input_component.h"
#include "vehicle/controllers/wheel_input_component.h"
#include "vehicle/drivetrain/differential_node.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sitework {
namespace {

TEST(TrackInputComponent, AxesPastTheDeadZonePickTheSideCommands) {
    // The dead zone's edge already counts as a command: with a zone of 0.4, an axis at 0.4 gives 1
    // and 0.39 gives 0. The sign of the axis survives, so -0.7 gives -1.
    EXPECT_EQ(TrackInputComponent::Quantise(0.39f, 0.4f), 0);
    EXPECT_EQ(TrackInputComponent::Quantise(0.4f, 0.4f), 1);
    EXPECT_EQ(TrackInputComponent::Quantise(-0.7f, 0.4f), -1);
    struct Row {
        int throttle, steering, left, right;
    };
    // All nine combinations of throttle and steering. With throttle, the track on the steered side
    // stops and the other follows the throttle, also in reverse: throttle -1 with steering 1 gives
    // left -1, right 0. Without throttle the tracks run against each other, so steering 1 gives 1
    // and -1.
    for (const Row& r : {Row{1, -1, 0, 1}, Row{1, 0, 1, 1}, Row{1, 1, 1, 0}, Row{0, -1, -1, 1}, Row{0, 0, 0, 0},
                         Row{0, 1, 1, -1}, Row{-1, -1, 0, -1}, Row{-1, 0, -1, -1}, Row{-1, 1, -1, 0}}) {
        EXPECT_EQ(TrackInputComponent::SideCommands(r.throttle, r.steering), std::make_pair(r.left, r.right))
            << "throttle " << r.throttle << ", steering " << r.steering;
    }
}

TEST(DifferentialNode, SplitsTheDriveAndLocksTheOutputsTogether) {
    test::ProbeNode upstream{0, 1};
    test::ProbeNode left{1, 0};
    test::ProbeNode right{1, 0};
    DifferentialNode diff;
    // The receiving node comes first in Connect. The probe upstream feeds the differential's
    // input, and the two other probes hang on its outputs 0 and 1.
    SimNode::Connect(diff, 0, upstream, 0);
    SimNode::Connect(left, 0, diff, 0);
    SimNode::Connect(right, 0, diff, 1);
    ASSERT_TRUE(diff.Bind());
    SimSolver::SetDeltaTime(0.01f);
    // Both loads have inertia 1, so the first figure is momentum and speed alike: the left output
    // turns at 2 and the right at 4.
    left.Report(2.0f, 1.0f, 0.0f);
    right.Report(4.0f, 1.0f, 0.0f);

    diff.lock = 0.0f;
    upstream.Out().driveTorque = 10.0f;
    diff.PropagateTorque();
    EXPECT_FLOAT_EQ(left.In().driveTorque, 5.0f);
    EXPECT_FLOAT_EQ(right.In().driveTorque, 5.0f);
    diff.PropagateLoad();
    // The inertias add up to 2. The mean of the speeds 2 and 4 is 3, and 3 x 2 gives the momentum
    // of 6.
    EXPECT_FLOAT_EQ(upstream.Out().loadInertia, 2.0f);
    EXPECT_FLOAT_EQ(upstream.Out().loadMomentum, 6.0f) << "the mean speed at the sum of the inertias";

    // With a lock the faster output gives speed to the slower one.
    diff.lock = 1.0f;
    diff.PropagateTorque();
    EXPECT_GT(left.In().driveTorque, 5.0f);
    EXPECT_LT(right.In().driveTorque, 5.0f);
    // The lock only moves torque from one output to the other. The sum must stay at the 10 that
    // came in, or the differential would create or lose drive.
    EXPECT_FLOAT_EQ(left.In().driveTorque + right.In().driveTorque, 10.0f);

    // Split 0: the first output takes everything, and the second's load does not reach the input.
    diff.split = 0.0f;
    diff.lock = 0.0f;
    diff.PropagateTorque();
    EXPECT_FLOAT_EQ(left.In().driveTorque, 10.0f);
    EXPECT_FLOAT_EQ(right.In().driveTorque, 0.0f);
    // The load torque of 50 sits on the output that gets no drive. At split 0 the input must see
    // the left probe alone: inertia 1 and load torque 0.
    right.Report(4.0f, 1.0f, 50.0f);
    diff.PropagateLoad();
    EXPECT_FLOAT_EQ(upstream.Out().loadInertia, 1.0f);
    EXPECT_FLOAT_EQ(upstream.Out().loadTorque, 0.0f);
}

// Puts a ground under each test and holds the scene texts for the tracked vehicles and the cart.
class SimpleVehiclesTest : public test::EngineTest {
protected:
    // The box is 1 high and centred at -0.5, so its top face lies at height 0.
    SimpleVehiclesTest() { Spawn("name: Ground\nposition: [0, -0.5, 0]\nBoxCollider: {size: [500, 1, 500]}"); }

    // The text starts with a line break because SpawnTracked appends it straight after the
    // component's line. The YAML anchor w gives all eight wheels the settings of L1. With the left
    // list before the right one, indices 0 to 3 are L1 to L4 and 4 to 7 are R1 to R4.
    static constexpr std::string_view kEightWheels = R"(
children:
  - {name: L1, position: [-1.2, 0.3, 1.5], VehicleWheelCollider: &w {radius: 0.35, mass: 100, suspensionDistance: 0.2,
     springRate: 300000, damperRate: 20000}}
  - {name: L2, position: [-1.2, 0.3, 0.5], VehicleWheelCollider: *w}
  - {name: L3, position: [-1.2, 0.3, -0.5], VehicleWheelCollider: *w}
  - {name: L4, position: [-1.2, 0.3, -1.5], VehicleWheelCollider: *w}
  - {name: R1, position: [1.2, 0.3, 1.5], VehicleWheelCollider: *w}
  - {name: R2, position: [1.2, 0.3, 0.5], VehicleWheelCollider: *w}
  - {name: R3, position: [1.2, 0.3, -0.5], VehicleWheelCollider: *w}
  - {name: R4, position: [1.2, 0.3, -1.5], VehicleWheelCollider: *w}
)";

    // Ends with a line break at the root level, so a test can append another component of the cart
    // to it, as the wheel input test does.
    static constexpr std::string_view kCart = R"(name: Cart
position: [0, 0.2, 0]
Rigidbody: {mass: 2}
BoxCollider: {size: [1.5, 0.4, 2.5], center: [0, 0.6, 0]}
SimpleWheelVehicle: {stateMask: 2, frontLeftWheel: FL, frontRightWheel: FR, rearLeftWheel: RL, rearRightWheel: RR,
                     maxRpm: 300}
children:
  - {name: FL, position: [-0.7, 0.3, 1], VehicleWheelCollider: &w {radius: 0.3, mass: 20, springRate: 40000,
     damperRate: 3000}}
  - {name: FR, position: [0.7, 0.3, 1], VehicleWheelCollider: *w}
  - {name: RL, position: [-0.7, 0.3, -1], VehicleWheelCollider: *w}
  - {name: RR, position: [0.7, 0.3, -1], VehicleWheelCollider: *w}
)";

    // The string names the component in the scene text while Vehicle is the type looked up
    // afterwards, so both must name the same class: the result of GetComponent is dereferenced
    // unchecked. The frame runs before the return, so callers can assert IsInitialised at once.
    template <class Vehicle>
    Vehicle& SpawnTracked(std::string_view component) {
        GameObject& object = Spawn(std::string("name: Tracked\nposition: [0, 0.2, 0]\nRigidbody: {mass: 20}\n") +
                                   "BoxCollider: {size: [3, 0.5, 4], center: [0, 0.6, 0]}\n" + std::string(component) +
                                   ": {stateMask: 2, leftWheels: [L1, L2, L3, L4], rightWheels: [R1, R2, R3, R4]}" +
                                   std::string(kEightWheels));
        RunFrames(1);
        return *object.GetComponent<Vehicle>();
    }
};

TEST_F(SimpleVehiclesTest, ASimpleTrackVehicleBrakesAStoppedSideAndDrivesAMovingOne) {
    SimpleTrackVehicle& vehicle = SpawnTracked<SimpleTrackVehicle>("SimpleTrackVehicle");
    ASSERT_TRUE(vehicle.IsInitialised());
    RunSeconds(1.0);
    // No command has been given yet, so both sides count as stopped and all eight wheels are
    // braked.
    for (const auto& node : vehicle.GetWheelNodes()) {
        EXPECT_FLOAT_EQ(node->brakeTorque, 1250.0f);
    }
    vehicle.leftCommand = 1;
    vehicle.rightCommand = 1;
    RunSeconds(3.0);
    EXPECT_GT(vehicle.GetForwardSpeed(), 0.5f);
    EXPECT_EQ(vehicle.GetWheelNodes()[0]->brakeTorque, 0.0f);
}

TEST_F(SimpleVehiclesTest, ATrackedMachineSteersItsWheelsRoundTheCentreToTurnOnTheSpot) {
    SimpleTrackedMachine& machine = SpawnTracked<SimpleTrackedMachine>("SimpleTrackedMachine");
    ASSERT_TRUE(machine.IsInitialised());
    machine.leftCommand = 1.0f;
    machine.rightCommand = -1.0f;
    RunFixedSteps(1);
    const auto wheels = machine.GetWheelStates();
    // Opposite commands differ by 2, yet the angle stops at 55. The outer wheels L1, L4 and R1
    // take the full angle and the inner L2 and R3 half of it, 27.5 cut to 27. Signs flip between
    // front and rear and between left and right, which lays the wheels round the centre.
    EXPECT_FLOAT_EQ(wheels[0].steerAngle, 55.0f);
    EXPECT_FLOAT_EQ(wheels[1].steerAngle, 27.0f) << "the half angle in whole degrees";
    EXPECT_FLOAT_EQ(wheels[3].steerAngle, -55.0f);
    EXPECT_FLOAT_EQ(wheels[4].steerAngle, -55.0f);
    EXPECT_FLOAT_EQ(wheels[6].steerAngle, 27.0f);

    // A gentler left command turns the left wheels by the difference alone.
    machine.leftCommand = 1.0f;
    machine.rightCommand = 0.5f;
    RunFixedSteps(1);
    // The difference of 1.0 and 0.5 is 0.5, and 0.5 x 55 gives 27.5 with the fraction kept. The
    // right side has the smaller command and stays straight.
    EXPECT_FLOAT_EQ(machine.GetWheelStates()[0].steerAngle, 27.5f);
    EXPECT_FLOAT_EQ(machine.GetWheelStates()[4].steerAngle, 0.0f);

    // With both commands at zero the machine parks: one fixed step is enough to put the parking
    // torque on each wheel and the left drive in its low range.
    machine.leftCommand = 0.0f;
    machine.rightCommand = 0.0f;
    RunFixedSteps(1);
    for (const auto& node : machine.GetWheelNodes()) {
        EXPECT_FLOAT_EQ(node->brakeTorque, machine.parkingBrakeTorque);
    }
    EXPECT_TRUE(machine.GetLeftDrive()->lowRange);
}

TEST_F(SimpleVehiclesTest, TheHighSpeedModeRaisesTheLimitAfterTenSecondsOfBothTracksForward) {
    SimpleTrackedMachine& machine = SpawnTracked<SimpleTrackedMachine>("SimpleTrackedMachine");
    machine.highSpeedMode = true;
    machine.leftCommand = 0.6f;
    machine.rightCommand = 0.6f;
    // The two runs straddle the ten seconds: after 9.5 the raised limit must not be there yet, and
    // after 10.5 it must be.
    RunSeconds(9.5);
    EXPECT_NE(machine.GetSpeedLimit(), machine.highSpeedLimit);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(machine.GetSpeedLimit(), machine.highSpeedLimit);
    // One track at 0.5 no longer counts as forward enough, although 0.6 did. The limit falls
    // within a single step, with no delay like the one on the way up.
    machine.rightCommand = 0.5f;
    RunFixedSteps(1);
    EXPECT_FLOAT_EQ(machine.GetSpeedLimit(), machine.lowSpeedLimit) << "dropped at once";
}

TEST_F(SimpleVehiclesTest, ASimpleWheelVehicleSteersItsFrontAndDrivesItsRear) {
    GameObject& object = Spawn(kCart);
    RunFrames(1);
    SimpleWheelVehicle& vehicle = *object.GetComponent<SimpleWheelVehicle>();
    ASSERT_TRUE(vehicle.IsInitialised());
    vehicle.steering = 0.5f;
    vehicle.throttle = 1.0f;
    RunSeconds(2.0);
    // Half steering gives 22.5 degrees, so full steering is 45. Index 0 is a front wheel; indices
    // 2 and 3 are the rear pair, which does not steer.
    EXPECT_FLOAT_EQ(vehicle.GetWheelStates()[0].steerAngle, 22.5f);
    EXPECT_EQ(vehicle.GetWheelStates()[2].steerAngle, 0.0f);
    EXPECT_GT(vehicle.GetForwardSpeed(), 1.0f);
    vehicle.throttle = 0.0f;
    vehicle.brake = 1.0f;
    RunFixedSteps(1);
    EXPECT_FLOAT_EQ(vehicle.GetWheelNodes()[3]->brakeTorque, vehicle.maxBrakeTorque);
}

TEST_F(SimpleVehiclesTest, TheWheelInputBrakesOnTheBackKeyAndDrivesBackwardsOnItWithControlHeld) {
    GameObject& object = Spawn(std::string(kCart) + "WheelInputComponent: {target: .}\n");
    RunFrames(1);
    const SimpleWheelVehicle& vehicle = *object.GetComponent<SimpleWheelVehicle>();
    struct Row {
        const char* what;
        std::vector<KeyCode> keys;
        float steering, throttle, brake;
    };
    // The keys S and A brake and steer, but S with Control drives backwards and leaves the brake
    // at 0. W with Control gives no throttle at all. The rows use the left and the right Control
    // key once each.
    for (const Row& r : {
             Row{"forward and right", {KeyCode::W, KeyCode::D}, 1, 1, 0},
             Row{"back: the brake", {KeyCode::S, KeyCode::A}, -1, 0, 1},
             Row{"back with Control: backwards", {KeyCode::S, KeyCode::LeftControl}, 0, -1, 0},
             Row{"forward with Control: nothing", {KeyCode::W, KeyCode::RightControl}, 0, 0, 0},
         }) {
        for (const KeyCode key : r.keys) {
            engine::QueueInput(engine::KeyEvent{key, true});
        }
        RunSeconds(1);
        EXPECT_FLOAT_EQ(vehicle.steering, r.steering) << r.what;
        EXPECT_FLOAT_EQ(vehicle.throttle, r.throttle) << r.what;
        EXPECT_FLOAT_EQ(vehicle.brake, r.brake) << r.what;
        // The keys are released and a second passes before the next row, because a key still held
        // would mix into the following commands.
        for (const KeyCode key : r.keys) {
            engine::QueueInput(engine::KeyEvent{key, false});
        }
        RunSeconds(1);
    }
}

TEST_F(SimpleVehiclesTest, AnAerodynamicSurfaceDragsAgainstTheVelocityAndPressesDownWithItsSquare) {
    GameObject& object = GameObject::Create("Wing");
    AerodynamicSurface& wing = object.AddComponent<AerodynamicSurface>();
    wing.dragCoefficient = 0.5f;
    wing.downforceCoefficient = 2.0f;
    const Vector3 v{0.0f, 0.0f, 10.0f};
    // Both forces grow with the square of the speed, 10 x 10 = 100: drag is 0.5 x 100 against the
    // motion, downforce 2 x 100 downwards.
    EXPECT_EQ(wing.Drag(v), (Vector3{0.0f, 0.0f, -50.0f}));
    EXPECT_EQ(wing.Downforce(v), (Vector3{0.0f, -200.0f, 0.0f}));
}

} // namespace
} // namespace sitework
