/*
 * Checks a tree over points that answers with indices into the array it was built from. Nearest
 * and sphere queries measure in three dimensions, while radius, ring, area and rectangle queries
 * look down on x and z and ignore height. Small hand-made sets pin the borders, and a larger set
 * is compared with a plain scan. Queries that take a vector append to it.
 */
#include "foundation/spatial/spatial_tree.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sitework {
namespace {

// Results arrive in an order set by the walk through the tree, so they are sorted before being
// compared.
std::vector<int> Sorted(std::vector<int> items) {
    std::sort(items.begin(), items.end());
    return items;
}

TEST(SpatialTreeTest, AnswersWithIndicesOfTheSourceArray) {
    const std::vector<Vector3> points = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {-5, 3, -5}, {2, 100, 2}, {7, 0, 7}};
    const SpatialTree tree = SpatialTree::Build(points);

    EXPECT_EQ(tree.Count(), 6);
    EXPECT_EQ(tree.FindNearest({9, 0, 1}), 1);
    EXPECT_EQ(tree.FindNearest({-4, 3, -4}), 3);
    // Horizontal: the point 100 m up counts as near; the sphere does not take it.
    EXPECT_EQ(Sorted(tree.QueryRadius({1, 0, 1}, 2)), (std::vector<int>{0, 4}));
    EXPECT_EQ(Sorted(tree.QuerySphere({1, 0, 1}, 2)), (std::vector<int>{0}));
    std::vector<int> ring;
    tree.QueryRing(ring, {0, 0, 0}, 5, 10.5f);
    // Measured on the ground, points 1 and 2 are 10 away, point 3 about 7.1 and point 5 about 9.9.
    // Point 4 is only 2.8 away and falls inside the inner border.
    EXPECT_EQ(Sorted(ring), (std::vector<int>{1, 2, 3, 5}));
}

TEST(SpatialTreeTest, RadiusIncludesItsBorderAndTheRingExcludesBoth) {
    const std::vector<Vector3> points = {{3, 0, 4}};
    const SpatialTree tree = SpatialTree::Build(points);

    EXPECT_EQ(tree.FindNearest({100, -50, 100}), 0);
    // (3, 4) lies exactly 5 from the origin. The radius query includes that distance; the ring
    // rejects it both as inner and as outer border.
    EXPECT_EQ(tree.QueryRadius({0, 7, 0}, 5), (std::vector<int>{0}));
    std::vector<int> ring;
    tree.QueryRing(ring, {0, 0, 0}, 5, 6);
    tree.QueryRing(ring, {0, 0, 0}, 4, 5);
    // Both ring calls wrote to the same vector, so one check covers the two borders.
    EXPECT_TRUE(ring.empty());
    tree.QueryRing(ring, {0, 0, 0}, 4.9f, 5.1f);
    EXPECT_EQ(ring, (std::vector<int>{0}));
}

TEST(SpatialTreeTest, EqualPointsAreFoundRootFirst) {
    const std::vector<Vector3> points = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const SpatialTree tree = SpatialTree::Build(points);
    // The median of three puts the middle one at the root; the rest go below it.
    EXPECT_EQ(tree.FindNearest({1, 1, 1}), 1);
    // A radius of zero still finds all three, since the border counts and the height difference of
    // 1 does not.
    EXPECT_EQ(Sorted(tree.QueryRadius({1, 0, 1}, 0)), (std::vector<int>{0, 1, 2}));
}

TEST(SpatialTreeTest, MatchesAFullScanOnAGrid) {
    std::vector<Vector3> points;
    for (int i = 0; i < 400; ++i) {
        // The x and z pattern repeats after 53 * 41 = 2173 steps, so none of the 400 points shares
        // a ground position with another. The whole numbers put some points exactly on the borders
        // used below.
        points.push_back({static_cast<float>((i * 37) % 53) - 20.0f, static_cast<float>(i % 7),
                          static_cast<float>((i * 11) % 41) - 20.0f});
    }
    const SpatialTree tree = SpatialTree::Build(points);
    const Vector3 query{3.3f, 2.0f, -4.1f};

    std::vector<int> expected;
    int nearest = -1;
    float best = 1e30f;
    for (int i = 0; i < 400; ++i) {
        const Vector3 offset = points[static_cast<std::size_t>(i)] - query;
        // The squared radius, 6 * 6, with height left out and the border included, as in
        // QueryRadius. The nearest search below uses all three axes.
        if (offset.x * offset.x + offset.z * offset.z <= 36.0f) {
            expected.push_back(i);
        }
        if (offset.SqrMagnitude() < best) {
            best = offset.SqrMagnitude();
            nearest = i;
        }
    }
    EXPECT_EQ(Sorted(tree.QueryRadius(query, 6)), expected);
    EXPECT_EQ(tree.FindNearest(query), nearest);

    const std::vector<Vector2> square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    std::vector<int> inArea;
    tree.QueryArea(square, inArea);
    // The rectangle covers the same ground as the square, -2 to 2 on both axes; its height of 50
    // must not matter.
    std::vector<int> inRect = tree.QueryRect({0, 50, 0}, 4, 4);
    for (const int item : inArea) {
        const Vector3& p = points[static_cast<std::size_t>(item)];
        EXPECT_TRUE(p.x >= -2 && p.x < 2 && p.z >= -2 && p.z < 2) << item;
    }
    EXPECT_EQ(Sorted(inArea), Sorted(inRect));
    // Two empty results would also be equal, so this makes sure that something was compared.
    EXPECT_FALSE(inRect.empty());
}

TEST(SpatialTreeTest, RectanglesIncludeLowerAndExcludeUpperBounds) {
    const std::vector<Vector3> points = {{-1, 0, 0}, {1, 0, 0}, {0, 40, -1}, {0, -40, 1}};
    const SpatialTree tree = SpatialTree::Build(points);
    // The rectangle spans -1 to 1. Points on the lower edges x = -1 and z = -1 are in, those on
    // the upper edges are out.
    EXPECT_EQ(Sorted(tree.QueryRect({0, 0, 0}, 2, 2)), (std::vector<int>{0, 2}));
}

TEST(SpatialTreeTest, TurnedRectanglesFollowTheirAngle) {
    // The half sizes are 2 and 0.5, so an offset of 1.5 fits along the long side alone, while the
    // point near the centre fits at either angle.
    const std::vector<Vector3> points = {{0, 0, 1.5f}, {1.5f, 0, 0}, {0.2f, 0, 0.2f}};
    const SpatialTree tree = SpatialTree::Build(points);
    // 4 m along x and 1 m along z: a quarter turn swaps which of the outer points it covers.
    EXPECT_EQ(Sorted(tree.QueryRotatedRect({0, 0, 0}, 4, 1, 0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Sorted(tree.QueryRotatedRect({0, 0, 0}, 4, 1, 90)), (std::vector<int>{0, 2}));
}

TEST(SpatialTreeTest, SameSideOfEdgesUsesOnlyTheOpenOutline) {
    const std::vector<Vector2> two = {{0, 0}, {1, 0}};
    // Adding the closing edge back to the start would run the same line in reverse and put the
    // point on the other side, making this false.
    EXPECT_TRUE(SpatialTree::IsOnSameSideOfEdges(two, {5, 5}));
    const std::vector<Vector2> corner = {{0, 0}, {1, 0}, {1, 1}};
    EXPECT_TRUE(SpatialTree::IsOnSameSideOfEdges(corner, {0.5f, 0.2f}));
    EXPECT_FALSE(SpatialTree::IsOnSameSideOfEdges(corner, {0.5f, -0.2f}));
    // The point lies on the line of the first edge, which therefore does not decide, and on one
    // side of the second. The closing edge would disagree, so it must stay out of the test.
    EXPECT_TRUE(SpatialTree::IsOnSameSideOfEdges(corner, {5, 0}));
}

// A separate fixture, since this test reads the engine's warnings and the others need no engine.
class SpatialTreeLogTest : public test::EngineTest {};

TEST_F(SpatialTreeLogTest, AnEmptyArrayWarnsAndFindsNothing) {
    const SpatialTree tree = SpatialTree::Build({});
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(tree.FindNearest({0, 0, 0}), -1);
    // The 7 must survive both queries, which shows that they neither clear the vector nor add to
    // it.
    std::vector<int> items = {7};
    tree.QueryRadius(items, {0, 0, 0}, 100);
    tree.QueryArea(std::vector<Vector2>{{-1, -1}, {1, -1}, {0, 1}}, items);
    EXPECT_EQ(items, (std::vector<int>{7}));
}

} // namespace
} // namespace sitework
