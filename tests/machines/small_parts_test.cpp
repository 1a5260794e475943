/*
 * Checks highlight targets and the drive that turns a pair of joints. A TestWorld takes the place
 * of the machines' world and keeps the renderers given to it, so a test can see what is added and
 * what is taken away again. The fixture has to put it into MachineServices before a machine is
 * spawned, since spawning alone can add highlights. The joint test sets an angle and reads the
 * rotation that the drive passes on to its joints.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/rendering/renderer.h"
#include "machines/core/i_machine_world.h"
#include "machines/machine_fixture.h"
#include "machines/parts/highlight_target.h"
#include "vehicle/controllers/joint_pair_drive.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sitework::test {
namespace {

/// Keeps what the machines put into its highlight view.
class TestWorld final : public Behaviour, public IMachineWorld {
public:
    // Keeps duplicates, so counting a renderer also shows whether it was added twice.
    std::vector<Ref<Renderer>> highlighted;

    float GroundCellSize() override { return 1; }
    void LowerGroundTo(const Vector3&, float) override {}
    void ShowStagePreview() override {}
    void AddStagePreviewObject(const Ref<GameObject>&) override {}
    std::shared_ptr<Texture> GetEnvironmentTexture() override { return {}; }
    bool ClearStagePreview() override { return true; }
    void AddHighlightObject(const Ref<Renderer>& renderer, int) override { highlighted.push_back(renderer); }
    // Takes out every entry equal to the renderer, even if it was added more than once.
    void RemoveHighlightObject(const Ref<Renderer>& renderer) override { std::erase(highlighted, renderer); }

    static void DescribeFields(FieldTable<TestWorld>&) {}
};
SITEWORK_COMPONENT(TestWorld);

class SmallPartsTest : public MachineTest {
protected:
    SmallPartsTest() {
        world = Spawn("name: World\nTestWorld: {}").GetComponent<TestWorld>();
        MachineServices::Get().world = world;
    }
    // MachineServices is reached through a shared Get() and outlives the test, so the pointer is
    // cleared here; the next test would otherwise find the world of this one.
    ~SmallPartsTest() override { MachineServices::Get().world = nullptr; }

    Ref<TestWorld> world;
};

TEST_F(SmallPartsTest, AHighlightTargetTakesPartOnlyWithSomethingToDraw) {
    auto& lamp = *Spawn("name: Lamp\nMeshFilter: {mesh: models/props/traffic_cone}\n"
                        "MeshRenderer: {material: materials/lit}\nHighlightTarget: {includeInHighlight: true}")
                      .GetComponent<HighlightTarget>();
    // Setup says whether the target takes part at all, so it is checked before Show.
    ASSERT_TRUE(lamp.Setup());
    lamp.Show();
    ASSERT_EQ(world->highlighted.size(), 1u);
    EXPECT_EQ(world->highlighted.front(), lamp.GetDrawable());
    lamp.Hide();
    EXPECT_TRUE(world->highlighted.empty());

    auto& left = *Spawn("name: Left Out\nHighlightTarget: {includeInHighlight: false}").GetComponent<HighlightTarget>();
    // Being left out is a choice of the prefab and raises no error; the single error counted below
    // comes from the bare target, which wants to be shown but has no renderer.
    EXPECT_FALSE(left.Setup());
    auto& bare = *Spawn("name: Bare\nHighlightTarget: {includeInHighlight: true}").GetComponent<HighlightTarget>();
    EXPECT_FALSE(bare.Setup());
    EXPECT_EQ(TakeErrors().size(), 1u); // nothing to draw is a mistake of the prefab
}

TEST_F(SmallPartsTest, TheExcavatorsHosesAreHighlightedWithItsMergedPiecesAndLeaveWithIt) {
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    std::vector<Ref<Renderer>> hoses;
    for (const char* path : {"Body/House/Boom/Hose L", "Body/House/Boom/Hose R"}) {
        // Fetched while the excavator is still there, since the parts cannot be looked up by path
        // once it has despawned.
        hoses.push_back(PartOf<HighlightTarget>(excavator, path).GetDrawable());
    }
    for (const Ref<Renderer>& hose : hoses) {
        ASSERT_TRUE(hose);
        // Nothing calls Show here: spawning alone has to add each hose, and exactly once.
        EXPECT_EQ(std::count(world->highlighted.begin(), world->highlighted.end(), hose), 1);
    }
    excavator.Despawn();
    RunFrames(1);
    for (const Ref<Renderer>& hose : hoses) {
        EXPECT_EQ(std::count(world->highlighted.begin(), world->highlighted.end(), hose), 0);
    }
}

TEST_F(SmallPartsTest, AJointPairDriveTurnsBothJointsToOneAngleAndBackToZero) {
    Machine& truck = SpawnMachine(std::string(kTestTruck) + R"(      - name: Split Gate
        position: [0, 1.5, -4]
        Rigidbody: {mass: 0.2}
        JointPairDrive: {stateMask: 2, centreOfMassMarker: Centre, jointA: Left, jointB: Right}
        children:
          - {name: Centre, position: [0, 0.3, 0]}
          - name: Left
            Rigidbody: {mass: 0.1}
            ConfigurableJoint: {connectedBody: ..}
          - name: Right
            Rigidbody: {mass: 0.1}
            ConfigurableJoint: {connectedBody: ..}
)");
    auto& drive = PartOf<JointPairDrive>(truck, "Body/Split Gate");
    ASSERT_TRUE(drive.GetPartBody());
    // The centre of mass is taken from the position of the Centre marker, 0.3 above the gate's
    // origin.
    EXPECT_EQ(drive.GetPartBody()->CenterOfMass(), (Vector3{0, 0.3f, 0}));
    ASSERT_TRUE(drive.jointA);
    ASSERT_TRUE(drive.jointB);
    truck.Activate();
    drive.angle = 30;
    // Setting the angle does nothing by itself; the drive hands it to the joints in its tick, and
    // only because the truck is active.
    RunFrames(2);
    const Quaternion turned = Quaternion::Euler(30, 0, 0);
    EXPECT_EQ(drive.jointA->targetRotation, turned);
    EXPECT_EQ(drive.jointB->targetRotation, turned);
    drive.ResetPose();
    EXPECT_EQ(drive.angle, 0);
    // ResetPose reaches the joints at once, as no frame has run since the angle was 30.
    EXPECT_EQ(drive.jointA->targetRotation, Quaternion::Identity());

    SpawnMachine(std::string(kTestTruck) + "      - {name: Split Gate, JointPairDrive: {stateMask: 2}}\n");
    // The total covers the first gate too, so a complete one raises no error.
    EXPECT_EQ(TakeErrors().size(), 2u); // one for each missing joint
}

} // namespace
} // namespace sitework::test
