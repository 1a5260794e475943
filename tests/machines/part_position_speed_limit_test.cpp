/*
 * Spawns a small digger from YAML, snaps its boom to positions inside and outside a tolerance, and
 * checks one frame later whether the machine counts as over its speed threshold.
 */
#include "machines/joints/jointed_machine_part.h"
#include "machines/joints/part_position_speed_limit.h"
#include "machines/machine_fixture.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

TEST_F(MachineTest, ABoomOutOfItsTransportPositionLimitsTheMachinesSpeed) {
    Machine& digger = SpawnMachine(R"(name: Small Digger
InertiaTunedMachine: {machineKind: 2, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - name: Boom
        position: [0, 1, 0]
        Rigidbody: {mass: 1, useGravity: false}
        ConfigurableJoint: {connectedBody: ..}
        JointedMachinePart: {stateMask: 4, order: 10, axisName: Boom, alternateAxisName: Boom, minLimit: 0, maxLimit: 60}
      - name: Slew
        position: [0, 2, 0]
        Rigidbody: {mass: 1, useGravity: false}
        ConfigurableJoint: {connectedBody: .., axis: [0, 1, 0], secondaryAxis: [0, 0, 1]}
        JointedMachinePart: {stateMask: 4, order: 11, axisName: Slew, alternateAxisName: Slew}
      - name: Limit
        PartPositionSpeedLimit:
          stateMask: 6
          entries:
            - {part: ../Boom, tolerance: 0.1, limitSpeed: -1}   # below any speed: the limit shows at a standstill
            - {part: ../Slew, tolerance: 0.1, limitSpeed: -2}
)");
    // Slew is given neither minLimit nor maxLimit, so its entry is reported as an error, while the
    // Boom entry goes on working.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("'Slew', which has no limits")));
    auto& boom = PartOf<JointedMachinePart>(digger, "Body/Boom");
    digger.Activate();
    RunFrames(1);
    EXPECT_FALSE(digger.IsOverSpeedThreshold());

    // 0.3 is beyond the tolerance of 0.1, so the Boom entry applies once a frame has run.
    boom.SnapToPosition(false, 0.3f);
    RunFrames(1);
    EXPECT_TRUE(digger.IsOverSpeedThreshold());
    // This is the Boom entry's own limitSpeed; -2 would mean that the Slew entry had taken effect.
    EXPECT_EQ(digger.speedThreshold, -1.0f);

    // 0.05 is off zero but within 0.1, so the limit lifts before the boom is fully back.
    boom.SnapToPosition(false, 0.05f);
    RunFrames(1);
    EXPECT_FALSE(digger.IsOverSpeedThreshold());
}

} // namespace
} // namespace sitework::test
