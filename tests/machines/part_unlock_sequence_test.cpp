/*
 * Takes a three-part arm through a two-step unlock sequence, in which each step watches one part
 * and frees the next once the watched one passes its threshold. The fixture records highlight
 * calls through a hook on the object that PartUnlockSequenceHooks::Get() returns. The tests snap a
 * part, run a frame, then read canMove, the step index and that record.
 */
#include "machines/joints/jointed_machine_part.h"
#include "machines/joints/part_unlock_sequence.h"
#include "machines/machine_fixture.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// A boom, a stick on it and a bucket on that; the boom must rise before the stick and bucket move.
const std::string kLessonArm = OneBodyMachineYaml("Lesson Arm", R"(
      - name: Boom
        position: [0, 1, 0]
        Rigidbody: {mass: 1, useGravity: false}
        ConfigurableJoint: {connectedBody: ..}
        JointedMachinePart: {stateMask: 4, order: 10, axisName: Boom, alternateAxisName: Boom, minLimit: 0, maxLimit: 60}
        children:
          - name: Stick
            position: [0, 0, 3]
            Rigidbody: {mass: 0.3, useGravity: false}
            ConfigurableJoint: {connectedBody: ..}
            JointedMachinePart: {stateMask: 4, order: 11, axisName: Stick, alternateAxisName: Stick, minLimit: 0,
                                 maxLimit: 60}
            children:
              - name: Bucket
                position: [0, 0, 2]
                Rigidbody: {mass: 0.1, useGravity: false}
                ConfigurableJoint: {connectedBody: ..}
                JointedMachinePart: {stateMask: 4, order: 12, axisName: Bucket, alternateAxisName: Bucket,
                                     minLimit: 0, maxLimit: 60}
      - name: Lesson
        PartUnlockSequence:
          stateMask: 4
          steps:
            - {watchedPart: ../Boom, threshold: 0.5, unlockParts: [../Boom/Stick]}
            - {watchedPart: ../Boom/Stick, threshold: 0.5, unlockParts: [../Boom/Stick/Bucket]}
)");

class PartUnlockSequenceTest : public MachineTest {
protected:
    PartUnlockSequenceTest() {
        // Set before the arm is spawned, so that highlights made while it starts up reach the
        // record too.
        PartUnlockSequenceHooks::Get().setAxisControlHighlight = [this](const std::string& axis, bool on) {
            highlights.push_back(axis + (on ? " on" : " off"));
        };
        arm = &SpawnMachine(kLessonArm);
        boom = &PartOf<JointedMachinePart>(*arm, "Body/Boom");
        stick = &PartOf<JointedMachinePart>(*arm, "Body/Boom/Stick");
        bucket = &PartOf<JointedMachinePart>(*arm, "Body/Boom/Stick/Bucket");
        sequence = &PartOf<PartUnlockSequence>(*arm, "Body/Lesson");
        arm->Activate();
        EXPECT_TRUE(arm->SetState(Machine::kWorking));
        // Drops what activation and the state change may have recorded, so a test sees only the
        // highlights its own moves cause.
        highlights.clear();
    }

    std::vector<std::string> highlights;
    Machine* arm = nullptr;
    JointedMachinePart* boom = nullptr;
    JointedMachinePart* stick = nullptr;
    JointedMachinePart* bucket = nullptr;
    PartUnlockSequence* sequence = nullptr;
};

TEST_F(PartUnlockSequenceTest, EachStepFreesItsPartsOnceTheWatchedPartIsPastItsThreshold) {
    EXPECT_TRUE(boom->canMove);
    EXPECT_FALSE(stick->canMove);
    EXPECT_FALSE(bucket->canMove);
    // 0.4 is short of the first step's 0.5, so the stick stays locked.
    boom->SnapToPosition(false, 0.4f);
    RunFrames(1);
    EXPECT_FALSE(stick->canMove);

    boom->SnapToPosition(false, 0.6f);
    RunFrames(1);
    EXPECT_TRUE(stick->canMove);
    EXPECT_FALSE(bucket->canMove); // the next step's parts wait for it
    EXPECT_EQ(sequence->GetCurrentStep(), 1);
    // The highlight belongs to the part a step frees, not the one it watches: ending step 0 turns
    // Stick off, and starting step 1 turns Bucket on.
    EXPECT_THAT(highlights, testing::ElementsAre("Stick off", "Bucket on"));

    stick->SnapToPosition(false, 0.7f);
    RunFrames(1);
    EXPECT_TRUE(bucket->canMove);
    EXPECT_EQ(sequence->GetCurrentStep(), PartUnlockSequence::kFinished);
}

TEST_F(PartUnlockSequenceTest, SwitchedOffItLeavesEveryPartAsItIs) {
    PartUnlockSequenceHooks::Get().sequencesDisabled = true;
    // 0.9 is far past the 0.5 that would otherwise free the stick, so only the flag holds the
    // sequence at step 0.
    boom->SnapToPosition(false, 0.9f);
    RunFrames(1);
    EXPECT_FALSE(stick->canMove);
    EXPECT_EQ(sequence->GetCurrentStep(), 0);
    // The flag is not a member of the fixture, so it must be put back by hand; a failed EXPECT
    // above does not leave the test early, as an ASSERT would, so this line is still reached.
    PartUnlockSequenceHooks::Get().sequencesDisabled = false;
}

} // namespace
} // namespace sitework::test
