/*
 * Checks VolumeGridSampler on boxes small enough to count by hand. Samples sit at cell centres: at
 * a spacing of 0.5 a 2 m edge holds -0.75, -0.25, 0.25 and 0.75, so the cube holds 64. Grid points
 * outside the colliders are dropped and the rest come back in the root's frame. The calls that
 * take a PointTree also file each point there under its index in the result.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "foundation/geometry/volume_grid_sampler.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace sitework {
namespace {

class VolumeGridSamplerTest : public test::EngineTest {
protected:
    /// A 2 m cube about the origin, and a root of its own.
    VolumeGridSamplerTest()
        : cube(GameObject::Create("Cube").AddComponent<BoxCollider>()), root(GameObject::Create("Root")) {
        cube.SetSize({2, 2, 2});
    }

    BoxCollider& cube;
    GameObject& root;
    const VolumeGridOptions half{.spacing = 0.5f};
};

// The largest absolute coordinate. It is constant over the surface of a cube about the origin, so
// a value below 1 means inside the 2 m cube and 0.75 means the outermost layer of samples.
float Reach(const Vector3& point) {
    return std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
}

TEST_F(VolumeGridSamplerTest, KeepsTheGridPointsInsideTheColliders) {
    const std::array<Ref<Collider>, 1> colliders = {Ref<Collider>(&cube)};
    // The grid reaches half a metre past the cube along x; those points lie outside.
    const std::vector<Vector3> inside =
        VolumeGridSampler::SampleColliders(root.GetTransform(), colliders, Bounds({0, 0, 0}, {3, 2, 2}), half);
    // The 3 m width gives six columns along x; the outer two, at -1.25 and 1.25, miss the cube.
    ASSERT_EQ(inside.size(), 4u * 4u * 4u);
    EXPECT_TRUE(std::all_of(inside.begin(), inside.end(), [](const Vector3& p) { return Reach(p) < 1.0f; }));
    EXPECT_FLOAT_EQ(inside.front().x, -0.75f) << "x outermost, then the layers from the top, then z";
    EXPECT_FLOAT_EQ(inside.front().y, 0.75f);
    EXPECT_FLOAT_EQ(inside[1].z, -0.25f);

    const VolumeGridOptions shell{.shellOnly = true, .spacing = 0.5f};
    const std::vector<Vector3> surface =
        VolumeGridSampler::SampleColliders(root.GetTransform(), colliders, Bounds({0, 0, 0}, {2, 2, 2}), shell);
    EXPECT_FALSE(surface.empty());
    // The inner 2 * 2 * 2 points reach only 0.25, so at most 56 of the 64 can belong to the shell.
    EXPECT_LT(surface.size(), inside.size());
    EXPECT_TRUE(std::all_of(surface.begin(), surface.end(), [](const Vector3& p) { return Reach(p) == 0.75f; }));
}

TEST_F(VolumeGridSamplerTest, PointsComeInTheRootsFrameAndDisabledCollidersStayDisabled) {
    // The root's z of 0.5 and the bounds' centre at -0.5 cancel out, so the grid still covers the
    // cube at the origin.
    root.GetTransform().SetPosition({0, 0, 0.5f});
    root.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
    cube.SetEnabled(false);
    const std::array<Ref<Collider>, 1> colliders = {Ref<Collider>(&cube)};
    PointTree<int> tree(3);
    const std::vector<Vector3> points = VolumeGridSampler::SampleCollidersIndexed(
        tree, root.GetTransform(), colliders, Bounds({0, 0, -0.5f}, {2, 2, 2}), half);
    EXPECT_FALSE(cube.IsEnabled());
    // The full count shows that a disabled collider is sampled like an enabled one.
    ASSERT_EQ(points.size(), 64u);
    // The point is in the turned root's frame and has to go back to world space before it can be
    // compared with the cube.
    const Vector3 world = root.GetTransform().TransformPoint(points[5]);
    EXPECT_LT(Reach(world), 1.0f);
    const std::array<double, 3> key = {points[5].x, points[5].y, points[5].z};
    EXPECT_EQ(tree.FindNearestValue(key, 1e-6), 5);
}

TEST_F(VolumeGridSamplerTest, ABoxIsSampledThroughAColliderThatLivesForTheCall) {
    GameObject& crate = GameObject::Create("Crate");
    // Far from the origin, so bounds centred on zero can only fit if they are taken relative to
    // the crate.
    crate.GetTransform().SetPosition({20, 0, 0});
    PointTree<int> tree(3);
    const std::vector<Vector3> points =
        VolumeGridSampler::SampleBox(tree, crate.GetTransform(), Bounds({0, 0, 0}, {1, 1, 1}), half);
    EXPECT_EQ(points.size(), 8u);
    // The collider made for the sampling must not stay behind on the object.
    EXPECT_FALSE(crate.GetComponent<BoxCollider>());
}

TEST(VolumeGridLayersTest, StaggeredLayersLieCloser) {
    EXPECT_EQ(VolumeGridSampler::LayerCount(2.0f, {.spacing = 1.0f}), 2);
    // A height of 2 holds two layers one spacing apart; a third fits only when they lie closer
    // than that.
    EXPECT_EQ(VolumeGridSampler::LayerCount(2.0f, {.staggered = true, .spacing = 1.0f}), 3);
}

} // namespace
} // namespace sitework
