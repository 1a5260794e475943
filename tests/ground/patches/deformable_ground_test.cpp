/*
 * Checks how a patch of deformable ground keeps heights on the vertices of a mesh: filling,
 * spilling over, saving and restoring. Each test builds its patches through MakePatch from one
 * small mesh, changes them with ApplyAt and reads single vertices back. The mesh holds one of its
 * points twice, so the tests can tell whether both copies move together and count once.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "ground/patches/deformable_ground.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sitework::test {
namespace {

/// A strip of two triangles 1 m wide whose shared corner at (1, 0) is welded from two vertices, and a third
/// triangle beyond: vertices 1 and 3 lie on one point.
std::shared_ptr<Mesh> WeldedStrip() {
    auto mesh = std::make_shared<Mesh>();
    const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    mesh->SetVertices(vertices);
    // Vertex 0 shares a triangle with 2 and 1 but not with 3, so a spill from it reaches 3 only
    // because 3 lies on the same point as 1.
    mesh->SetTriangles(std::vector<int>{0, 2, 1, 3, 2, 4});
    return mesh;
}

class DeformableGroundTest : public EngineTest {
protected:
    // The mesh and both fields are in place before Setup runs. Setup gets a zero position and no
    // rotation, so the tests give their points in the mesh's own coordinates.
    DeformableGround& MakePatch(bool spreadMode) {
        GameObject& object = GameObject::Create("Patch");
        GameObject& source = GameObject::Create("Source", object.GetTransform());
        source.AddComponent<MeshFilter>().SetSharedMesh(WeldedStrip());
        DeformableGround& patch = object.AddComponent<DeformableGround>();
        patch.sourceObject = source;
        patch.spreadMode = spreadMode;
        patch.Setup(nullptr, Vector3::Zero(), Quaternion::Identity());
        return patch;
    }
};

TEST_F(DeformableGroundTest, AWeldedPairFillsOnceAndAHitRaisesOnlyTheNearestPointAndItsCopy) {
    DeformableGround& patch = MakePatch(false);
    EXPECT_EQ(patch.GetVertexCount(), 5);
    // Five vertices make four points of up to 0.15 each, 0.6 in all; counting both copies would
    // give 0.75.
    EXPECT_DOUBLE_EQ(patch.GetCapacity(), 0.15f * 4.0) << "five vertices, two of them one point";
    EXPECT_FLOAT_EQ(patch.ApplyAt({1.1f, 0, 0}, 0.05f), 0.05f);
    EXPECT_FLOAT_EQ(patch.GetHeight(1), 0.05f);
    EXPECT_FLOAT_EQ(patch.GetHeight(3), 0.05f) << "seams stay closed";
    EXPECT_FLOAT_EQ(patch.GetHeight(0), 0.0f);
    EXPECT_FLOAT_EQ(patch.GetHeight(4), 0.0f);
}

TEST_F(DeformableGroundTest, AFullPointSpillsIntoItsNeighbours) {
    for (const bool spreadMode : {false, true}) {
        DeformableGround& patch = MakePatch(spreadMode);
        patch.ApplyAt({0, 0, 0}, 0.2f); // over the limit: the point fills up and spills
        EXPECT_FLOAT_EQ(patch.GetHeight(0), 0.15f) << spreadMode;
        const float spill = spreadMode ? DeformableGround::kOverflowSpread : DeformableGround::kOverflow;
        EXPECT_FLOAT_EQ(patch.GetHeight(2), spill) << spreadMode;
        EXPECT_FLOAT_EQ(patch.GetHeight(1), patch.GetHeight(3)) << spreadMode;
        EXPECT_GT(patch.GetFillRatio(), 0.0f);
    }
}

TEST_F(DeformableGroundTest, TwoPatchesSavedInOneListComeBackEachFromItsOwnRun) {
    DeformableGround& first = MakePatch(false);
    DeformableGround& second = MakePatch(false);
    first.ApplyAt({0, 0, 1}, 0.1f);
    second.ApplyAt({1, 0, 1}, 0.07f);
    std::vector<float> saved;
    first.SaveHeights(saved);
    second.SaveHeights(saved);

    DeformableGround& firstAgain = MakePatch(false);
    DeformableGround& secondAgain = MakePatch(false);
    // RestoreHeights starts at the index and moves it past its own run, so patches have to restore
    // in the order in which they saved.
    std::size_t index = 0;
    firstAgain.RestoreHeights(saved, index);
    secondAgain.RestoreHeights(saved, index);
    EXPECT_EQ(index, saved.size());
    EXPECT_FLOAT_EQ(firstAgain.GetHeight(2), 0.1f);
    EXPECT_FLOAT_EQ(secondAgain.GetHeight(4), 0.07f);
    EXPECT_FLOAT_EQ(secondAgain.GetFillRatio(), second.GetFillRatio());
}

TEST_F(DeformableGroundTest, AWeldedPointCountsOnceWhenItsHeightsComeBack) {
    DeformableGround& patch = MakePatch(false);
    patch.ApplyAt({1.1f, 0, 0}, 0.1f);
    std::vector<float> saved;
    patch.SaveHeights(saved);
    DeformableGround& again = MakePatch(false);
    std::size_t index = 0;
    again.RestoreHeights(saved, index);
    // Both copies stand at 0.1, yet the point adds 0.1 to the filled amount; a sum over the
    // vertices would make it 0.2.
    EXPECT_DOUBLE_EQ(again.GetFilledAmount(), patch.GetFilledAmount()) << "progress does not grow on a reload";
}

TEST_F(DeformableGroundTest, AListTooShortIsRefusedWhole) {
    DeformableGround& first = MakePatch(false);
    std::vector<float> saved;
    first.SaveHeights(saved);

    // Two entries are left from here, too few for this patch. The refusal leaves the index where
    // it was and reports one error.
    std::size_t late = saved.size() - 2;
    MakePatch(false).RestoreHeights(saved, late);
    EXPECT_EQ(late, saved.size() - 2);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

} // namespace
} // namespace sitework::test
