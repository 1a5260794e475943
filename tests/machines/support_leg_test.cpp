#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/mesh_filter.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/machine_fixture.h"
#include "machines/parts/part_toggle_action.h"
#include "machines/save/machine_save_state.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// A pad on the ground with two jacks beside it that lower until their feet stand on the ground, `reach` metres down
/// at most; each watches the other.
std::string JackRig(float reach) {
    return fmt::format(R"(name: Jack Rig
InertiaTunedMachine: {{machineKind: 8, allowedStates: 6, hasSupportParts: true, mainPart: Body, record: {{id: 30}}}}
children:
  - name: Body
    Rigidbody: {{mass: 20}}
    BoxCollider: {{size: [3, 1, 3], center: [0, 0.5, 0]}}
    MachineComponent: {{stateMask: 6, id: 1, order: 0}}
    children:
      - name: Left Jack
        position: [-2, 1.2, 0]
        Rigidbody: {{mass: 0.5, interpolation: Interpolate}}
        BoxCollider: {{size: [0.3, 1.2, 0.3]}}
        ConfigurableJoint: {{connectedBody: .., axis: [0, -1, 0], secondaryAxis: [1, 0, 0]}}
        JointedMachinePart: &jack {{stateMask: 4, id: 2, order: 30, axisName: Boom, alternateAxisName: Boom,
                                    motionKind: Linear, minLimit: 0, maxLimit: {0}, maxSpeed: 0.3,
                                    isSupportMaster: true, supportedParts: [../Right Jack], supportPoint: [-2, 0, 0]}}
      - name: Right Jack
        position: [2, 1.2, 0]
        Rigidbody: {{mass: 0.5, interpolation: Interpolate}}
        BoxCollider: {{size: [0.3, 1.2, 0.3]}}
        ConfigurableJoint: {{connectedBody: .., axis: [0, -1, 0], secondaryAxis: [1, 0, 0]}}
        JointedMachinePart: {{stateMask: 4, id: 3, order: 31, axisName: Boom, alternateAxisName: Boom,
                              motionKind: Linear, minLimit: 0, maxLimit: {0}, maxSpeed: 0.3,
                              isSupportMaster: true, supportedParts: [../Left Jack], supportPoint: [2, 0, 0]}}
)",
                       reach);
}

class SupportLegTest : public MachineTest {
protected:
    void SpawnRig(float reach) {
        Spawn("name: Ground\nBoxCollider: {size: [60, 1, 60], center: [0, -0.5, 0]}");
        rig = &SpawnMachine(JackRig(reach));
        rig->Activate();
        RunSeconds(0.5);
        ASSERT_TRUE(rig->SetState(Machine::kWorking));
    }
    JointedMachinePart& Jack(std::string_view side) {
        return PartOf<JointedMachinePart>(*rig, fmt::format("Body/{} Jack", side));
    }

    Machine* rig = nullptr;
};

TEST_F(SupportLegTest, JacksRegisterAsTheMachinesSupportsAndMeasureEachOther) {
    SpawnRig(0.62f);
    EXPECT_EQ(rig->Parts().ToggleParts().size(), 2u);
    EXPECT_TRUE(Jack("Left").Support().IsInSupportGroup());
    EXPECT_EQ(Jack("Left").Support().GetSupportMaster().Get(), &Jack("Left"));
    ASSERT_EQ(Jack("Left").Support().GetSupportHeights().size(), 1u);
    EXPECT_NEAR(Jack("Left").Support().GetSupportHeights()[0], 0, 1e-4f); // both points at one height
    EXPECT_TRUE(Jack("Left").AllowsState(Machine::kDriving));             // a leg never keeps the machine from driving
}

TEST_F(SupportLegTest, JacksLockOnceBothStandAndLetGoWhenRaised) {
    SpawnRig(0.62f);
    rig->ToggleSupportParts();
    RunSeconds(5);
    for (const std::string_view side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(Jack(side).Support().HasGroundContact());
        EXPECT_TRUE(Jack(side).Support().IsChainLocked());
        EXPECT_GT(Jack(side).GetPosition(), 0.9f);
    }
    EXPECT_TRUE(rig->IsSupportDeployed());
    EXPECT_TRUE(Jack("Left").Support().IsLocked() ||
                Jack("Right").Support().IsLocked()); // the one that touched last locked the chain

    rig->ToggleSupportParts(); // back up: driven in the release direction, they let go
    RunFixedSteps(3);
    EXPECT_FALSE(rig->IsSupportDeployed());
    RunSeconds(5);
    for (const std::string_view side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        EXPECT_FALSE(Jack(side).Support().IsLocked());
        EXPECT_LT(Jack(side).GetPosition(), 0.05f);
    }
}

TEST_F(SupportLegTest, JacksThatCannotReachTheGroundGiveUpAndGoBack) {
    SpawnRig(0.3f);
    rig->ToggleSupportParts();
    RunSeconds(3); // at the end of their travel, in the air
    EXPECT_EQ(Jack("Left").GetToggleState(), JointedMachinePart::kAtWork);
    EXPECT_FALSE(Jack("Left").Support().HasGroundContact());
    RunSeconds(4.5);
    EXPECT_EQ(Jack("Left").GetToggleState(), JointedMachinePart::kAtRest); // the machine toggled them back
    EXPECT_FALSE(rig->IsSupportDeployed());
}

/// Saved on its jacks and loaded again, the rig stands on them as long as it is left: held still on their lock, the
/// jacks meet the ground no more, and the wait for jacks that find no ground must not lift them. Jacks saved while
/// they still hang in the air, short of the ground, give up after the load as they would have without it.
TEST_F(SupportLegTest, JacksSavedStandingStillStandAfterTheLoadAndJacksSavedInTheAirGiveUp) {
    struct Case {
        float reach;
        bool stands;
    };
    for (const Case& saved : {Case{0.62f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(saved.stands ? "standing" : "in the air");
        SpawnRig(saved.reach);
        rig->ToggleSupportParts();
        RunSeconds(saved.stands ? 5 : 2.5); // in the air, saved before they give up
        ASSERT_EQ(rig->IsSupportDeployed(), saved.stands);

        rig->SaveToRecord();
        rig->GetRecord()->saveRecord.state = MachineRecord::kInUse;
        BinaryWriter writer;
        rig->GetRecord()->saveRecord.Write(writer);
        const Bytes bytes = writer.TakeBytes();
        BinaryReader reader(bytes);
        MachineSaveState loaded;
        loaded.Read(reader);
        Destroy(rig->GetGameObject());
        RunFrames(1);
        rig = &SpawnMachine(JackRig(saved.reach), &loaded);
        rig->Activate();

        RunSeconds(8); // twice as long as jacks in the air wait before they go back up
        EXPECT_EQ(rig->IsSupportDeployed(), saved.stands);
        for (const std::string_view side : {"Left", "Right"}) {
            SCOPED_TRACE(side);
            EXPECT_EQ(Jack(side).GetToggleState(),
                      saved.stands ? JointedMachinePart::kAtWork : JointedMachinePart::kAtRest);
            if (saved.stands) {
                EXPECT_GT(Jack(side).GetPosition(), 0.9f);
            } else {
                EXPECT_LT(Jack(side).GetPosition(), 0.05f);
            }
        }
        Destroy(rig->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(SupportLegTest, ArrowHintsComeAndGoOnlyForAPartWithAHighlightMesh) {
    SpawnRig(0.62f);
    JointedMachinePart& jack = Jack("Left");
    jack.Hints().ShowAxisHint(true, true);
    EXPECT_FALSE(jack.Hints().GetAxisHint(true)); // nothing to place it by
    EXPECT_FALSE(jack.IsBlockedByShape());

    GameObject& ghost = Spawn("name: Ghost\nMeshFilter: {mesh: models/props/traffic_cone}\n"
                              "MeshRenderer: {material: materials/lit}");
    ghost.GetTransform().SetParent(&jack.GetTransform(), false);
    jack.Hints().highlightMesh = ghost.GetComponent<MeshFilter>();
    jack.Setup();
    EXPECT_TRUE(jack.IsBlockedByShape());
    EXPECT_EQ(jack.GetPreviewObject().Get(), &ghost);
    jack.Hints().ShowAxisHint(true, true);
    jack.Hints().ShowAxisHint(false, true);
    ASSERT_TRUE(jack.Hints().GetAxisHint(true));
    ASSERT_TRUE(jack.Hints().GetAxisHint(false));
    // Along the jack's axis, on either side of the mesh.
    const float forward = jack.Hints().GetAxisHint(true)->GetTransform().Position().y;
    const float backward = jack.Hints().GetAxisHint(false)->GetTransform().Position().y;
    EXPECT_LT(forward, backward);
    jack.Hints().ShowAxisHint(true, false);
    RunFrames(1);
    EXPECT_FALSE(jack.Hints().GetAxisHint(true));
    EXPECT_TRUE(jack.Hints().GetAxisHint(false));
}

TEST_F(SupportLegTest, AToggleActionSendsItsPartsToTheirOtherPositionAndAnEmptyOneNothing) {
    SpawnRig(0.3f);
    GameObject& object = Spawn("name: Toggle\nPartToggleAction: {stateMask: 4}");
    auto& action = *object.GetComponent<PartToggleAction>();
    action.Execute();
    EXPECT_EQ(Jack("Left").GetToggleState(), JointedMachinePart::kNeverToggled);
    action.parts = {&Jack("Left")};
    action.Execute();
    EXPECT_EQ(Jack("Left").GetToggleState(), JointedMachinePart::kAtWork);
    EXPECT_EQ(Jack("Right").GetToggleState(), JointedMachinePart::kNeverToggled);
}

} // namespace
} // namespace sitework::test
