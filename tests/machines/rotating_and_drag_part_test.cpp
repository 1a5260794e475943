/*
 * Checks how a drum eases towards its target speed, in and out of the machine's working state, and
 * how drag, downforce and extra weight add up. The drum is ticked as part of a spawned truck,
 * while the forces are computed on a bare part from a velocity and an up direction alone.
 */
#include "machines/machine_fixture.h"
#include "machines/parts/drag_force_part.h"
#include "machines/parts/rotating_part.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A mixer: a drum that turns while the machine is driven, on a truck of the test's parts.
class RotatingPartTest : public MachineTest {
protected:
    // The truck's own drivetrain is taken off and a TestVehicle put in its place, so the parts are
    // ticked without a real drive.
    RotatingPartTest() {
        machine = &SpawnMachine(R"(name: Mixer
prefab: machines/flatbed_truck
overrides:
  Body:
    DrivetrainVehicle: remove
    WheelGroundEffects: remove
    CruiseControl: remove
    TestVehicle: {stateMask: 2, order: 0}
    children:
      - {name: Drum, RotatingPart: {stateMask: 2, order: 40, response: 2}}
      - {name: Air, DragForcePart: {stateMask: 2, order: 41, extraWeight: 1}}
)");
        drum = &PartOf<RotatingPart>(*machine, "Body/Drum");
    }

    Machine* machine = nullptr;
    RotatingPart* drum = nullptr;
};

TEST_F(RotatingPartTest, TheDrumRunsUpAndDownSmoothlyAndKeepsTurningOutsideItsState) {
    machine->Activate();
    drum->SetTargetSpeed(90);
    // A response of 2 means a response time of 1/2 s, so three seconds are six of them, enough to
    // come close to 90.
    RunSeconds(3);
    EXPECT_GT(drum->speed, 85);
    EXPECT_LE(drum->speed, 90);
    const float angle = drum->GetTransform().LocalEulerAngles().z;
    RunFrames(1);
    EXPECT_NE(drum->GetTransform().LocalEulerAngles().z, angle) << "about its own z axis";

    drum->SetTargetSpeed(0);
    machine->Deactivate();
    // Deactivate may already have led to idle, so the state is asked for only when it has not.
    if (machine->GetState() != Machine::kIdle) {
        ASSERT_TRUE(machine->SetState(Machine::kIdle));
    }
    // Shorter than the response time of 0.5 s, so the drum has to be still turning.
    RunSeconds(0.3);
    const float slowing = drum->speed;
    EXPECT_GT(slowing, 0) << "it runs down, ticked by the fleet";
    EXPECT_LT(slowing, 85);
    RunSeconds(0.3);
    EXPECT_LT(drum->speed, slowing);
}

TEST_F(RotatingPartTest, AFrameLongerThanTheResponseTimeReachesTheTargetAtOnce) {
    drum->SetTargetSpeed(40);
    RunFrames(1);
    drum->response = 100; // a frame of 1/30 s is longer than 1/100 s
    // Response times frame is 100 / 30 = 3.3; a step in that proportion would overshoot, so it has
    // to be held at the target.
    drum->Tick();
    EXPECT_FLOAT_EQ(drum->speed, 40);
}

TEST(DragForcePartTest, DragAndDownforceGrowWithTheSquareOfTheSpeed) {
    DragForcePart part;
    part.ComputeForces(Vector3::Zero(), Vector3::Up());
    EXPECT_TRUE(part.totalForce == Vector3::Zero()) << "at rest only the extra weight, here none";
    part.extraWeight = 3;
    part.ComputeForces({0, 0, 10}, Vector3::Up());
    // At a speed of 10 the square is 100, and the force is twice that. In the total below, 200
    // shrinks to 0.4, a scale of 0.002, while the weight of 3 counts in full.
    EXPECT_TRUE(part.dragForce == Vector3(0, 0, -200));
    EXPECT_TRUE(part.downForce == Vector3(0, -200, 0));
    EXPECT_TRUE(part.weightForce == Vector3(0, -3, 0));
    // Drag and downforce are scaled as all vehicle forces are; the weight is not.
    EXPECT_TRUE(part.totalForce == Vector3(0, -0.4f - 3, -0.4f));
    part.ComputeForces({0, 0, 10}, Vector3::Right());
    EXPECT_TRUE(part.downForce == Vector3(-200, 0, 0)) << "along the point's own down";
}

} // namespace
} // namespace sitework::test
