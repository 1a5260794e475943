#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "foundation/physics/physics_layer.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/tools/ground_blade.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The dealer's motor grader on two tiles of soil at 10 m, from (0, 0) to (25, 50), facing +z on the middle line.
class MotorGraderTest : public ContentMachineTest {
protected:
    static constexpr float kGround = 10.0f;
    static constexpr float kMiddle = 12.5f;

    MotorGraderTest() {
        Spawn("GroundTileManager: {priority: 1}");
        // Its renderer gives each tile the height field that the wheels stand on.
        Spawn("GroundRenderer: {priority: 2, groundMaterial: ground/ground, groundTypes: [{id: 1, color: [0.5, 0.38, "
              "0.26, 1]}]}");
        RunFrames(2);
        table = &GroundTileManager::Table();
        // Heights are measured as the blade leaves them, before loose ground slides.
        table->slidingEnabled = false;
        table->CreateTile(0, 0, 0, true, 1, false, kGround);
        table->CreateTile(0, 1, 0, true, 1, false, kGround);
        grader = &SpawnMachine("name: Grader\nprefab: machines/motor_grader\nposition: [12.5, 10.3, 8]\n");
        grader->Activate();
        RunSeconds(1);
        blade = grader->GetComponentInChildren<GroundBlade>().Get();
        lift = blade->GetComponent<JointedMachinePart>().Get();
        EXPECT_TRUE(grader->SetState(Machine::kDriving) || grader->GetState() == Machine::kDriving);
    }

    float HeightAt(float x, float z) const { return table->FindTile({x, 0, z})->GetHeightAt(x, z); }
    float EdgeHeight() const { return blade->GetTransform().TransformPoint(blade->bladeOffset).y; }

    /// The mean height of the cells along a line across the ground at `z`, from `fromX` to `toX`.
    float MeanHeight(float fromX, float toX, float z) const {
        float sum = 0;
        int count = 0;
        for (float x = fromX; x <= toX; x += GroundTileTable::kCellSize) {
            sum += HeightAt(x, z);
            ++count;
        }
        return sum / static_cast<float>(count);
    }

    void Drive(double seconds) {
        mapper.SetVirtualAxis("Pedal", 1);
        RunSeconds(seconds);
        mapper.SetVirtualAxis("Pedal", 0);
        RunSeconds(2);
    }

    GroundTileTable* table = nullptr;
    Machine* grader = nullptr;
    GroundBlade* blade = nullptr;
    JointedMachinePart* lift = nullptr;
};

/// Lowered all the way (F), the blade's edge stands 0.2 m in the ground; driven on, the grader cuts the strip under
/// the blade down to it, marks it, heaps what it took beside the blade's ends, and keeps to its working speed.
TEST_F(MotorGraderTest, TheLoweredBladeCutsTheStripItDrivesOverAndHeapsItBesideIt) {
    EXPECT_NEAR(EdgeHeight(), kGround + 0.13f, 0.05f) << "at rest the edge stands clear";
    Axis("Blade", -1, 5);
    EXPECT_LT(lift->GetPosition(), 0.01f);
    EXPECT_NEAR(EdgeHeight(), kGround - 0.2f, 0.05f);
    const float startZ = grader->GetPosition().z;
    Drive(8);
    EXPECT_GT(grader->GetPosition().z - startZ, 10.0f) << "the blade in the ground does not hold the grader back";
    EXPECT_EQ(grader->GetSpeedLimit(), blade->workSpeedLimit);

    // Halfway along what the blade passed over: the strip under it cut, its sides heaped.
    const float z = startZ + 6.0f;
    EXPECT_NEAR(MeanHeight(kMiddle - 1.8f, kMiddle + 1.8f, z), kGround - 0.2f, 0.03f) << "level with the edge";
    EXPECT_EQ(table->GetCellFlagsAt({kMiddle, 0, z}) & 0x11, 0x11);
    EXPECT_GT(std::max(HeightAt(kMiddle - 2.2f, z), HeightAt(kMiddle + 2.2f, z)), kGround + 0.05f);
    EXPECT_EQ(HeightAt(kMiddle - 4.0f, z), kGround) << "nothing beyond the heaps";
}

/// Raised (R), the blade clears the ground by 0.45 m, and the grader drives over it at its road speed leaving it
/// as it was.
TEST_F(MotorGraderTest, TheRaisedBladeLeavesTheGroundAlone) {
    Axis("Blade", 1, 5);
    EXPECT_GT(lift->GetPosition(), 0.99f);
    EXPECT_NEAR(EdgeHeight(), kGround + 0.45f, 0.05f);
    const float startZ = grader->GetPosition().z;
    Drive(6);
    EXPECT_EQ(grader->GetSpeedLimit(), 0.0f);
    EXPECT_EQ(MeanHeight(kMiddle - 1.6f, kMiddle + 1.6f, startZ + 6.0f), kGround);
}

/// The blade has a solid box on the working arms' layer: driven at a post beside the frame, within the blade's reach,
/// the grader stops at a post of a building or of a parked machine, while through one on the ground tiles' layer, or
/// on none (the plain's), it drives on.
TEST_F(MotorGraderTest, TheBladeStopsAtMachinesAndBuildingsAndPassesTheGround) {
    struct Case {
        int layer;
        bool stops;
    };
    for (const Case& post : {Case{PhysicsLayer::Building, true}, Case{PhysicsLayer::ParkedMachine, true},
                             Case{PhysicsLayer::Receiver, false}, Case{0, false}}) {
        SCOPED_TRACE(post.layer);
        // 5 m ahead of where the last drive left it: outside the frame and the wheels, inside the blade's 3.7 m, and
        // under the frame's underside.
        const float postZ = grader->GetPosition().z + 5.0f;
        GameObject& standing = Spawn(fmt::format("name: Post\nlayer: {}\nposition: [{}, {}, {}]\n"
                                                 "BoxCollider: {{size: [0.3, 1, 0.3]}}",
                                                 post.layer, kMiddle + 1.5f, kGround + 0.5f, postZ));
        RunFixedSteps(2);
        Drive(5);
        // The blade hangs 0.76 m ahead of the body's origin.
        if (post.stops) {
            EXPECT_LT(grader->GetPosition().z, postZ - 0.8f) << "held at the post by its blade";
        } else {
            EXPECT_GT(grader->GetPosition().z, postZ + 2.0f) << "on through the post";
        }
        Destroy(&standing);
        RunFixedSteps(2);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

/// At work on the strip, from its front quarter, its side and behind, kept as pictures to look at.
TEST_F(MotorGraderTest, ShowsTheGraderAtWork) {
    Axis("Blade", -1, 5);
    Drive(5);
    const Vector3 at = grader->GetPosition();
    struct Shot {
        Vector3 offset;
        float pitch;
        float yaw;
        std::string_view picture;
    };
    for (const Shot shot : {Shot{{8.5f, 3.8f, 9.5f}, 14, -138, "motor_grader_front"},
                            Shot{{-13.0f, 2.0f, 0.3f}, 5, 90, "motor_grader_side"},
                            Shot{{-8.0f, 4.2f, -10.5f}, 16, 37, "motor_grader_rear"}}) {
        const Vector3 camera = at + shot.offset;
        GameObject& view =
            Spawn(fmt::format("name: View\nchildren:\n{}  - name: Camera\n    tag: MainCamera\n"
                              "    position: [{}, {}, {}]\n    rotation: [{}, {}, 0]\n"
                              "    Camera: {{fieldOfView: 40, farClipPlane: 600}}\n",
                              SunYaml("[40, -60, 0]"), camera.x, camera.y, camera.z, shot.pitch, shot.yaw));
        RunFrames(2);
        CapturePicture(shot.picture);
        Destroy(&view);
        RunFrames(1);
    }
}

} // namespace
} // namespace sitework::test
