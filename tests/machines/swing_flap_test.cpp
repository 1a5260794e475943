/*
 * Checks a tailgate that locks and frees itself by the height of the bed it hangs on, and a marker
 * that slides along with the same bed. The fixture spawns one small tipper, activates it and puts
 * it to work, and the tests then snap the bed to a position and run a frame so the parts can
 * react. Positions are shares of the bed's travel, so 0.25 is a quarter of the way up.
 */
#include "engine_api/physics/collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/machine_fixture.h"
#include "machines/parts/position_follower.h"
#include "machines/parts/swing_flap.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A tipper: a bed on a fixed base, its tailgate a flap that swings free while the bed is up, and a marker that
/// slides along the bed with it.
class SwingFlapTest : public MachineTest {
protected:
    // Paths in the parts are relative to their own object: `..` makes the bed the tailgate's
    // watched part, and `../Bed` makes it the marker's driver. The flap unlocks above 0.2, so the
    // tests use 0.5 for up and 0.1 for down. Start and End lie 4 m apart along z, which sets the
    // marker's range.
    static inline const std::string kTipper = OneBodyMachineYaml("Tipper", R"(
      - {name: Start, position: [0, 1, 0]}
      - {name: End, position: [0, 1, 4]}
      - name: Bed
        position: [0, 1, 0]
        Rigidbody: {mass: 2}
        ConfigurableJoint: {connectedBody: .., axis: [-1, 0, 0]}
        JointedMachinePart: {stateMask: 4, id: 2, order: 10, axisName: Tip, alternateAxisName: Tip, minLimit: 0,
                             maxLimit: 50}
        children:
          - name: Tailgate
            position: [0, 0, -2]
            Rigidbody: {mass: 0.1}
            BoxCollider: {size: [2, 1, 0.1], center: [0, -0.5, 0]}
            ConfigurableJoint: {connectedBody: ..}
            SwingFlap: {stateMask: 6, id: 3, order: 20, watchedPart: .., unlockAbovePosition: 0.2, kickOnUnlock: true}
      - name: Marker
        PositionFollower: {stateMask: 6, order: 30, startPoint: ../Start, endPoint: ../End, driver: ../Bed}
)");

    SwingFlapTest() {
        tipper = &SpawnMachine(kTipper);
        bed = &PartOf<JointedMachinePart>(*tipper, "Body/Bed");
        flap = &PartOf<SwingFlap>(*tipper, "Body/Bed/Tailgate");
        tipper->Activate();
        // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(tipper->SetState(Machine::kWorking));
    }

    // Point into the spawned tipper and own nothing, so they hold only as long as it exists.
    Machine* tipper = nullptr;
    JointedMachinePart* bed = nullptr;
    SwingFlap* flap = nullptr;
};

TEST_F(SwingFlapTest, UnlocksWhileTheWatchedPartIsUpAndLocksWhenItComesDown) {
    EXPECT_TRUE(flap->IsLocked()); // at set-up
    // Held by reference, so the second check reads the drive as the flap has changed it by then.
    const auto& joint = *flap->GetGameObject().GetComponent<ConfigurableJoint>();
    EXPECT_EQ(joint.angularXDrive, (JointDrive{10, 0.5f, 20}));

    bed->SnapToPosition(false, 0.5f);
    RunFrames(1);
    EXPECT_FALSE(flap->IsLocked());
    EXPECT_EQ(joint.angularXDrive, (JointDrive{0, 0.5f, 1}));
    EXPECT_LT(flap->GetPartBody()->Velocity().x, 0); // the kick, along world x

    // 0.1 is under the threshold of 0.2 though the bed is not fully down, so the flap locks before
    // the bed reaches its rest.
    bed->SnapToPosition(false, 0.1f);
    RunFrames(1);
    EXPECT_TRUE(flap->IsLocked());
}

TEST_F(SwingFlapTest, OpenedByHandItStaysOpenUntilToggledAgain) {
    flap->Toggle();
    EXPECT_FALSE(flap->IsLocked());
    // Frames must pass here: the lowered bed would lock a flap that it had freed itself, but must
    // leave one opened by Toggle alone.
    RunFrames(2); // the bed is down, yet the flap stays open
    EXPECT_FALSE(flap->IsLocked());
    flap->SetColliderSolid(false);
    EXPECT_TRUE(flap->GetGameObject().GetComponent<Collider>()->IsTrigger());
    flap->Toggle();
    EXPECT_TRUE(flap->IsLocked());
    flap->SetColliderSolid(false); // a locked flap stays solid
    flap->SetColliderSolid(true);
    EXPECT_FALSE(flap->GetGameObject().GetComponent<Collider>()->IsTrigger());
}

TEST_F(SwingFlapTest, SavesItsLockAndPoseAgainstTheBody) {
    bed->SnapToPosition(false, 0.5f);
    RunFrames(1);
    tipper->GetRecord()->state = MachineRecord::kInUse;
    tipper->GetRecord()->CreateSaveRecord();
    MachineSaveState saved = tipper->GetRecord()->saveRecord;
    Machine& copy = SpawnMachine(kTipper, &saved);
    SwingFlap& restored = PartOf<SwingFlap>(copy, "Body/Bed/Tailgate");
    // A flap starts out locked, so finding this one free shows that the saved state was applied.
    EXPECT_FALSE(restored.IsLocked());
    // Each position is taken into its own body's space, so the comparison does not depend on where
    // either tipper stands in the world.
    const Vector3 there = tipper->GetBodyTransform().InverseTransformPoint(flap->GetTransform().Position());
    const Vector3 here = copy.GetBodyTransform().InverseTransformPoint(restored.GetTransform().Position());
    EXPECT_LT((there - here).Magnitude(), 1e-4f);
}

TEST_F(SwingFlapTest, AFollowerStandsAtTheShareOfItsDriversTravel) {
    bed->SnapToPosition(false, 0.25f);
    RunFrames(1);
    const Transform& root = tipper->GetTransform();
    const Vector3 start = root.Find("Body/Start")->Position();
    const Vector3 end = root.Find("Body/End")->Position();
    // A quarter of the 4 m between the points puts the marker 1 m from Start.
    EXPECT_LT((root.Find("Body/Marker")->Position() - (start + (end - start) * 0.25f)).Magnitude(), 1e-5f);
    // Snap puts the marker back at Start although the bed still stands at 0.25.
    PartOf<PositionFollower>(*tipper, "Body/Marker").Snap();
    EXPECT_LT((root.Find("Body/Marker")->Position() - start).Magnitude(), 1e-5f);
}

} // namespace
} // namespace sitework::test
