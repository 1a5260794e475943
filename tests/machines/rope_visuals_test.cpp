/*
 * Checks the parts that make a crane's rope and a belt look alive: the tube mesh of a rope, the
 * hook block that trails its target, the drawer that rebuilds the rope between its ends, and the
 * scrolling texture. The tube tests fill plain buffers without a scene and read the geometry back
 * from the vertex order, in which even indices lie at the near end and odd ones at the far end.
 * The other tests spawn objects and move them by direct calls or by running frames.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "machines/machine_fixture.h"
#include "machines/parts/pose_blender.h"
#include "machines/visual/command_buffer_mesh_drawer.h"
#include "machines/visual/rope_tube.h"
#include "machines/visual/texture_scroller.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace sitework::test {
namespace {

// Three buffers of one length: no vertex is shared between triangles, so there is one index for
// each vertex.
struct Tube {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
};

// Puts several tubes into the same buffers, one block after the other. All start at (0, 10, 0),
// and tube i ends at (i, 2, 0).
Tube BuildTube(int sides, int tubes) {
    Tube tube;
    const auto n = static_cast<std::size_t>(RopeTube::VertexCount(sides) * tubes);
    tube.vertices.resize(n);
    tube.uvs.resize(n);
    tube.triangles.resize(n);
    for (int i = 0; i < tubes; ++i) {
        // The offset is where this tube's block begins: with five sides, 0 for the first and 30
        // for the second. Fill has to add it to the indices too, or the second rope would draw the
        // first one's vertices.
        RopeTube::Fill(tube.vertices, tube.uvs, tube.triangles, i * RopeTube::VertexCount(sides), sides, 0.03f,
                       {0, 10, 0}, {static_cast<float>(i), 2, 0});
    }
    return tube;
}

/// The steps round the circle that get a triangle with two near vertices, and those with two far ones.
std::pair<std::set<int>, std::set<int>> ClosedSteps(const Tube& tube, int sides) {
    std::set<int> nearSteps;
    std::set<int> farSteps;
    for (std::size_t t = 0; t < tube.triangles.size(); t += 3) {
        std::vector<int> nearAngles;
        std::vector<int> farAngles;
        for (std::size_t c = 0; c < 3; ++c) {
            // Vertices come in near and far pairs, and the pairs go on round the circle past a
            // full turn. Index 13 is odd, so far, and its pair 13 / 2 = 6 lies at step 6 % 5 = 1.
            const int index = tube.triangles[t + c];
            (index % 2 == 0 ? nearAngles : farAngles).push_back((index / 2) % sides);
        }
        // A side triangle has two corners at one end and one at the other; the end with two is the
        // one whose edge it closes.
        std::vector<int>& pair = nearAngles.size() == 2 ? nearAngles : farAngles;
        // Names the step by its first corner whichever way round the pair comes: with five sides
        // both (4, 0) and (0, 4) give step 4, the one that closes the circle.
        const int step = (pair[0] + 1) % sides == pair[1] ? pair[0] : pair[1];
        (nearAngles.size() == 2 ? nearSteps : farSteps).insert(step);
    }
    return {nearSteps, farSteps};
}

TEST(RopeTubeTest, FiveSidesMakeAClosedTubeOfThirtyVerticesAndTenTriangles) {
    const Tube tube = BuildTube(5, 1);
    ASSERT_EQ(tube.vertices.size(), 30u);
    EXPECT_EQ(tube.triangles.size() / 3, 10u);
    for (std::size_t i = 0; i < tube.uvs.size(); i += 2) {
        // Each pair moves the texture on by 0.4, so five sides make 2.0, and it keeps growing past
        // a full turn: the last pair, at index 28, has 14 * 0.4 = 5.6.
        EXPECT_FLOAT_EQ(tube.uvs[i].x, 0.4f * static_cast<float>(i / 2)) << i;
        EXPECT_EQ(tube.uvs[i].y, 1.0f);
        EXPECT_EQ(tube.uvs[i + 1].y, 0.0f);
        EXPECT_NEAR(tube.vertices[i].y, 10.0f, 1e-6f);
        EXPECT_NEAR(tube.vertices[i + 1].y, 2.0f, 1e-6f);
        // The rope hangs straight down, so its ring lies level and each near vertex is exactly one
        // radius from the start point.
        EXPECT_NEAR((tube.vertices[i] - Vector3{0, 10, 0}).Magnitude(), 0.03f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(tube.uvs[28].x, 5.6f);
    const auto [nearSteps, farSteps] = ClosedSteps(tube, 5);
    // The sets drop duplicates, so a size of five means that no step was left open.
    EXPECT_EQ(nearSteps.size(), 5u) << "every side has its triangle at the top";
    EXPECT_EQ(farSteps.size(), 5u) << "and at the bottom";
}

TEST(RopeTubeTest, TwoRopesTakeTwiceTheBuffersAndEachEndsAtItsOwnPoint) {
    const Tube tube = BuildTube(5, 2);
    ASSERT_EQ(tube.vertices.size(), 60u);
    EXPECT_EQ(tube.triangles.size() / 3, 20u);
    // Vertex 31 is the first far vertex of the second rope. Fifteen steps of 72 degrees are three
    // whole turns, so the cosine is 1 and x is 1.03, measured from this rope's own end at x = 1.
    EXPECT_NEAR(tube.vertices[31].x, 1.0f + 0.03f * std::cos(15 * Mathf::kPi * 2 / 5), 1e-5f);
    for (std::size_t t = 30; t < 60; ++t) {
        EXPECT_GE(tube.triangles[t], 30) << "the second rope's triangles stay in its own vertices";
    }
}

using RopeVisualsTest = MachineTest;

TEST_F(RopeVisualsTest, TheHookBlockTrailsItsTargetAndRollsTowardsItsSide) {
    GameObject& rig = Spawn(R"(name: Rig
children:
  - {name: Target, position: [0, 5, 0]}
  - name: Block
    PoseBlender: {followTarget: ../Target, pullCurve: [[0, 1], [10, 1]], rollCurve: [[0, 150], [10, 150]]}
)");
    GameObject& target = rig.GetTransform().Find("Target")->GetGameObject();
    auto& blender = *rig.GetTransform().Find("Block")->GetGameObject().GetComponent<PoseBlender>();
    Transform& block = blender.GetTransform();
    // On the target: nothing moves and the roll is left alone.
    block.SetPosition({0, 5, 0});
    // Called by hand, so each step can be checked alone. Both curves are flat from 0 to 10, so the
    // distance to the target does not change the pull or the roll they give.
    blender.Blend(1);
    EXPECT_EQ(block.Position(), (Vector3{0, 5, 0}));
    EXPECT_EQ(blender.GetVelocity(), Vector3::Zero());
    EXPECT_EQ(block.Rotation(), Quaternion::Identity());

    // Two metres to the block's left and a metre lower: the height snaps, the side lags, the roll is capped.
    target.GetTransform().SetPosition({-2, 4, 0});
    blender.Blend(1);
    EXPECT_EQ(block.Position().y, 4.0f);
    EXPECT_GT(block.Position().x, -2.0f);
    EXPECT_LT(block.Position().x, 0.0f);
    const float roll = block.LocalEulerAngles().z;
    EXPECT_GT(roll, 0.0f);
    EXPECT_LE(roll, PoseBlender::kMaxRoll);

    // Within the dead zone sideways the roll stays where it is (the target turned as the block is, so that easing
    // into its rotation changes nothing either).
    target.GetTransform().SetPositionAndRotation(block.TransformPoint({-0.05f, 0, 0.5f}), block.Rotation());
    // The target now lies 0.05 to the side and 0.5 ahead in the block's own axes: only the
    // sideways part decides whether the block rolls.
    const float before = block.LocalEulerAngles().z;
    blender.Blend(1);
    EXPECT_NEAR(block.LocalEulerAngles().z, before, 1e-3f);

    // Not following, it sits on the target every step and keeps its rotation.
    blender.followEnabled = false;
    const Quaternion kept = block.Rotation();
    target.GetTransform().SetPosition({7, 1, 3});
    blender.Blend(1);
    EXPECT_EQ(block.Position(), (Vector3{7, 1, 3}));
    EXPECT_EQ(block.Rotation(), kept);
}

TEST_F(RopeVisualsTest, ARopeDrawerFollowsItsEndsWhileTheMachineWorks) {
    // The text is added to the end of the test truck's own, and its indent makes the rope and its
    // end children of Body, as the paths below expect.
    Machine& truck = SpawnMachine(std::string(kTestTruck) + R"(      - name: Rope Top
        position: [0, 6, 0]
        CommandBufferMeshDrawer: {stateMask: 2, endPoint: ../Rope End, material: materials/lit, radius: 0.03}
      - {name: Rope End, position: [0, 2, 0]}
)");
    auto& rope = PartOf<CommandBufferMeshDrawer>(truck, "Body/Rope Top");
    ASSERT_TRUE(rope.GetMesh());
    // Standing, the fleet's late callback draws it; working, the machine's ticks do, and the late draw is dropped
    // so that it is not drawn twice.
    EXPECT_TRUE(rope.IsSubscribed(ManagedBehaviour::kLateUpdateSubscribed));
    EXPECT_EQ(rope.GetMesh()->VertexCount(), 30);
    const float top = rope.GetMesh()->Vertices()[0].y;
    // Vertices 0 and 1 are the near and far one of the same pair, so their difference is the
    // rope's length, 6 - 2 = 4, at whatever height the truck stands.
    const float bottom = rope.GetMesh()->Vertices()[1].y;
    EXPECT_NEAR(top - bottom, 4.0f, 1e-4f);
    truck.Activate();
    EXPECT_FALSE(rope.IsSubscribed(ManagedBehaviour::kLateUpdateSubscribed));
    truck.GetTransform().Find("Body/Rope End")->SetLocalPosition({0, 1, 0});
    // The ticks have to rebuild the mesh from the moved end, which makes the length 6 - 1 = 5.
    RunFrames(2);
    EXPECT_NEAR(rope.GetMesh()->Vertices()[0].y - rope.GetMesh()->Vertices()[1].y, 5.0f, 1e-3f);
    truck.Deactivate();
    EXPECT_TRUE(rope.IsSubscribed(ManagedBehaviour::kLateUpdateSubscribed));
}

TEST_F(RopeVisualsTest, ATextureScrollerMovesOnlyWhileScrolling) {
    Machine& truck = SpawnMachine(std::string(kTestTruck) + "      - {name: Belt, TextureScroller: {stateMask: 2}}\n");
    auto& belt = PartOf<TextureScroller>(truck, "Body/Belt");
    truck.Activate();
    RunSeconds(1);
    EXPECT_EQ(belt.GetTextureOffset(), Vector2());
    belt.SetScrolling(true);
    RunSeconds(1);
    // The offset grows by about 1 in a second; the tolerance leaves room for a frame of 1/30 s
    // more or less.
    EXPECT_NEAR(belt.GetTextureOffset().x, 1.0f, 0.05f);
    EXPECT_EQ(belt.GetTextureOffset().y, 0.0f);
}

} // namespace
} // namespace sitework::test
