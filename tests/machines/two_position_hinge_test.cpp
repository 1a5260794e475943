/*
 * Checks a hinge that switches a jointed hatch between a closed and an open rotation, and how that
 * setting comes back from saved bytes. The fixture spawns a fresh machine for each test, so both
 * start closed. One test toggles the hinge and reads the outcome off the joint. The other writes
 * one state, reads it back in an older and in the current format, and puts each result in
 * saveState before it calls ReadSaveState.
 */
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/physics/configurable_joint.h"
#include "machines/machine_fixture.h"
#include "machines/parts/indexed_part_pose_state.h"
#include "machines/parts/two_position_hinge.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class TwoPositionHingeTest : public MachineTest {
protected:
    TwoPositionHingeTest() {
        machine = &SpawnMachine(OneBodyMachineYaml("Chute", R"(
      - name: Hatch
        position: [0, 1, 0]
        Rigidbody: {mass: 0.1}
        ConfigurableJoint: {connectedBody: ..}
        TwoPositionHinge: {stateMask: 6, id: 2, openRotation: [-60, 0, 0], useLimits: true, highLimitAngle: 70}
)"));
        hinge = &PartOf<TwoPositionHinge>(*machine, "Body/Hatch");
        joint = hinge->GetGameObject().GetComponent<ConfigurableJoint>();
    }

    Machine* machine = nullptr;
    TwoPositionHinge* hinge = nullptr;
    Ref<ConfigurableJoint> joint;
};

TEST_F(TwoPositionHingeTest, SetsUpClosedAndTogglesBetweenItsTwoRotations) {
    EXPECT_EQ(hinge->GetPositionIndex(), TwoPositionHinge::kClosed);
    EXPECT_EQ(joint->angularXMotion, ConfigurableJointMotion::Limited);
    // The highLimitAngle of 70 arrives negated, as the joint's low limit.
    EXPECT_EQ(joint->lowAngularXLimit.limit, -70.0f);
    EXPECT_EQ(joint->angularXDrive, (JointDrive{10, 0.5f, 20}));
    hinge->Toggle();
    EXPECT_EQ(hinge->GetPositionIndex(), TwoPositionHinge::kOpen);
    EXPECT_LT(Quaternion::Angle(joint->targetRotation, Quaternion::Euler(-60, 0, 0)), 0.01f);
    hinge->Toggle();
    EXPECT_LT(Quaternion::Angle(joint->targetRotation, Quaternion::Identity()), 0.01f);
}

TEST_F(TwoPositionHingeTest, ASaveOfFormatOnePointEightRestoresTheSettingAlone) {
    IndexedPartPoseState state;
    state.id = 2;
    state.setting = 1;
    state.localRotation = Quaternion::Euler(-30, 0, 0);
    state.localPosition = {0, 1.2f, 0.3f};
    BinaryWriter writer;
    state.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    // Id and setting take 4 bytes each, the rotation 16 and the position 12, 36 in all, so the
    // first 8 bytes hold just the id and the setting.
    ASSERT_EQ(bytes.size(), 4u + 4 + 16 + 12);

    IndexedPartPoseState old;
    BinaryReader oldReader(ByteSpan(bytes.data(), 8), FormatVersion{1, 8});
    old.Read(oldReader);
    EXPECT_EQ(old.setting, 1);
    EXPECT_EQ(old.localPosition, Vector3());

    hinge->saveState = std::make_shared<IndexedPartPoseState>(old);
    // No frame runs between the two readings, so physics cannot move the hatch and the positions
    // can be compared exactly.
    const Vector3 before = hinge->GetTransform().Position();
    hinge->ReadSaveState();
    EXPECT_EQ(hinge->GetPositionIndex(), TwoPositionHinge::kOpen);
    EXPECT_EQ(hinge->GetTransform().Position(), before); // stays where the machine put it

    IndexedPartPoseState current;
    BinaryReader reader(bytes);
    current.Read(reader);
    hinge->saveState = std::make_shared<IndexedPartPoseState>(current);
    hinge->ReadSaveState();
    // The saved position is local but is checked in world space, which agrees only while the frame
    // it is relative to sits at the origin.
    EXPECT_LT((hinge->GetTransform().Position() - Vector3{0, 1.2f, 0.3f}).Magnitude(), 1e-5f);
}

} // namespace
} // namespace sitework::test
