/*
 * Checks the point tree and the two keyed heaps, one with access to both ends and one to its
 * minimum only. The tree stores points in buckets that split across their widest axis when full,
 * or grow when no split is possible. Queries take a limit as a plain distance but report squared
 * distances, and deliver values nearest first through Advance and Current. A full scan over the
 * same points serves as the reference for larger trees.
 */
#include "foundation/spatial/point_tree.h"
#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace sitework {
namespace {

using Point = std::array<double, 3>;

// Runs a search to its end and returns the values in the order delivered. The search is used up
// afterwards and needs Restart to run again.
std::vector<int> Drain(NearestPointSearch<int>& search) {
    std::vector<int> values;
    while (search.Advance()) {
        values.push_back(search.Current());
    }
    return values;
}

TEST(KeyedIntervalHeapTest, KeepsBothEnds) {
    KeyedIntervalHeap<int> heap;
    for (const int key : {5, 1, 9, 3}) {
        // The value comes first and the key second; keys ten times smaller than their values show
        // up any mix-up of the two.
        heap.Insert(key * 10, key);
    }
    EXPECT_EQ(heap.MinKey(), 1);
    EXPECT_EQ(heap.MaxKey(), 9);
    EXPECT_EQ(heap.Max(), 90);
    heap.RemoveMax();
    EXPECT_EQ(heap.MaxKey(), 5);
    heap.RemoveMin();
    EXPECT_EQ(heap.MinKey(), 3);
    EXPECT_EQ(heap.MaxKey(), 5);
}

TEST(KeyedIntervalHeapTest, DrainsInOrderFromEitherEnd) {
    KeyedIntervalHeap<int> heap(1);
    std::vector<double> keys;
    for (int i = 0; i < 200; ++i) {
        // The remainder scatters the keys without a random source, so a failure can be repeated.
        keys.push_back(std::fmod(i * 7.31, 50.0));
        heap.Insert(i, keys.back());
    }
    // Starting from 1, the capacity doubles until 200 entries fit: 256.
    EXPECT_EQ(heap.Capacity(), 256);
    std::sort(keys.begin(), keys.end());
    std::size_t low = 0;
    std::size_t high = keys.size();
    for (int step = 0; heap.Size() > 0; ++step) {
        // One removal in three comes from the top, so both ends have to stay in order while the
        // heap shrinks from either side.
        if (step % 3 == 0) {
            ASSERT_EQ(heap.MaxKey(), keys[--high]);
            heap.RemoveMax();
        } else {
            ASSERT_EQ(heap.MinKey(), keys[low++]);
            heap.RemoveMin();
        }
    }
    EXPECT_EQ(low, high);
    EXPECT_THROW(heap.MinKey(), std::logic_error);
    EXPECT_THROW(heap.RemoveMax(), std::logic_error);
    EXPECT_THROW(heap.ReplaceMax(1, 1), std::logic_error);
}

TEST(KeyedMinHeapTest, OrdersByKeyAndLeavesEqualKeysInPlace) {
    KeyedMinHeap<int> heap;
    for (const int value : {1, 2, 3}) {
        heap.Insert(value, 4.0);
    }
    heap.RemoveMin();
    // Removing the minimum moves the last entry, 3, to the front. It sinks only below a smaller
    // key, so with equal keys it stays there ahead of 2.
    EXPECT_EQ(heap.Min(), 3);

    // Five entries in a heap made for two also make it grow.
    KeyedMinHeap<int> sorted(2);
    for (const double key : {5.0, -1.0, 3.0, 0.5, 8.0}) {
        sorted.Insert(static_cast<int>(key * 2), key);
    }
    std::vector<double> keys;
    while (!sorted.IsEmpty()) {
        keys.push_back(sorted.MinKey());
        sorted.RemoveMin();
    }
    EXPECT_EQ(keys, (std::vector<double>{-1.0, 0.5, 3.0, 5.0, 8.0}));
    EXPECT_THROW(sorted.RemoveMin(), std::logic_error);
    EXPECT_THROW(KeyedMinHeap<int>(0), std::invalid_argument);
}

TEST(PointTreeTest, SplitsAFullBucketAcrossItsWidestSide) {
    PointTree<int> tree(3);
    for (int i = 0; i < 23; ++i) {
        tree.Insert(Point{0, 0, static_cast<double>(i)}, i);
    }
    // With the default bucket of 24 slots, 23 points still fit; the next one fills it and triggers
    // the split.
    EXPECT_TRUE(tree.Root().IsBucket());
    tree.Insert(Point{0, 0, 23}, 23);
    const PointTreeNode<int>& root = tree.Root();
    ASSERT_FALSE(root.IsBucket());
    EXPECT_EQ(root.splitAxis, 2);
    // The points spread only along z, from 0 to 23, and the plane goes through the middle: 23 / 2
    // = 11.5.
    EXPECT_EQ(root.splitAt, 11.5);
    EXPECT_EQ(tree.Size(), 24);
    EXPECT_EQ(tree.Node(root.lower).Size() + tree.Node(root.upper).Size(), 24);

    // A point exactly on the plane goes below it; equal widths choose the first axis.
    PointTree<int> square(2, 2);
    square.Insert(std::array<double, 2>{0, 0}, 0);
    square.Insert(std::array<double, 2>{2, 2}, 1);
    // Both sides are 2 wide and the plane lies at x = 1, so the point (1, 5) below is exactly on
    // it.
    EXPECT_EQ(square.Root().splitAxis, 0);
    square.Insert(std::array<double, 2>{1, 5}, 2);
    EXPECT_TRUE(square.Node(square.Root().lower).BoxContains(std::array<double, 2>{1, 5}));
}

TEST(PointTreeTest, CoincidentPointsGrowTheirBucket) {
    PointTree<int> tree(3);
    for (int i = 0; i < 30; ++i) {
        tree.Insert(Point{1, 2, 3}, i);
    }
    // Coincident points have no width on any axis and no plane can part them, so the bucket is
    // enlarged from 24 to 50 slots.
    EXPECT_TRUE(tree.Root().IsBucket());
    EXPECT_EQ(tree.Root().bucketSlots, 50);

    NearestPointSearch<int> search = tree.SearchNearest(Point{0, 0, 0}, 5, -1);
    // All distances are equal and the order is not that of insertion: 29 got in although five were
    // already held, and 1 had to go. The exact list pins this down, so a change to the tie
    // comparison or to the heap's sifting shows here.
    EXPECT_EQ(Drain(search), (std::vector<int>{0, 4, 3, 2, 29}));
    // After the end Current gives a default value, which looks the same as a stored 0; only the
    // result of Advance tells them apart.
    EXPECT_EQ(search.Current(), 0);
}

TEST(PointTreeTest, LimitsAreExclusiveForPoints) {
    PointTree<int> tree(3);
    tree.Insert(Point{3, 4, 0}, 7);

    NearestPointSearch<int> unlimited = tree.SearchNearest(Point{0, 0, 0}, 1, -1);
    ASSERT_TRUE(unlimited.Advance());
    EXPECT_EQ(unlimited.Current(), 7);
    // Distances are reported squared: 9 + 16 = 25.
    EXPECT_EQ(unlimited.CurrentDistance(), 25);

    // The limit is squared before comparing, and a point at exactly the limit of 5 is left out.
    EXPECT_EQ(tree.FindNearestValue(Point{0, 0, 0}, 5), std::nullopt);
    EXPECT_EQ(tree.FindNearestValue(Point{0, 0, 0}, 5.0001), 7);
    // Only -1 exactly means no limit: -2 is a limit of 2.
    EXPECT_EQ(tree.FindNearestValue(Point{0, 0, 0}, -2), std::nullopt);
    // The point is 1.5 away, and 2.25 is below the squared limit of 4.
    EXPECT_EQ(tree.FindNearestValue(Point{3, 4, 1.5}, -2), 7);
}

TEST(PointTreeTest, DeliversNearestFirstUpToTheCount) {
    PointTree<int> tree(3);
    tree.Insert(Point{0, 0, 3}, 9);
    tree.Insert(Point{1, 0, 0}, 1);
    tree.Insert(Point{0, 2, 0}, 4);
    NearestPointSearch<int> search = tree.SearchNearest(Point{0, 0, 0}, 2, -1);
    // The value 9 was inserted first but is farthest, at 3, so it has to give way once two nearer
    // points are known.
    EXPECT_EQ(Drain(search), (std::vector<int>{1, 4}));
    EXPECT_EQ(search.Current(), 0);

    search.Restart();
    ASSERT_TRUE(search.Advance());
    EXPECT_EQ(search.CurrentDistance(), 1);

    // A count of 0 is allowed and finds nothing; a negative one is refused, as a later test shows.
    NearestPointSearch<int> none = tree.SearchNearest(Point{0, 0, 0}, 0, -1);
    EXPECT_FALSE(none.Advance());
}

TEST(PointTreeTest, MatchesAFullScanAcrossManySplits) {
    // Buckets of four make 500 points split many times, so a search has to visit and skip many
    // nodes.
    PointTree<int> tree(3, 4);
    std::vector<Point> points;
    for (int i = 0; i < 500; ++i) {
        points.push_back({std::fmod(i * 0.618, 1.0) * 20, std::fmod(i * 0.414, 1.0) * 20, std::fmod(i * 0.732, 1.0)});
        tree.Insert(points.back(), i);
    }
    const Point query{7.1, 13.3, 0.5};
    std::vector<std::pair<double, int>> expected;
    for (int i = 0; i < 500; ++i) {
        double d = 0;
        for (int axis = 0; axis < 3; ++axis) {
            d += (points[static_cast<std::size_t>(i)][static_cast<std::size_t>(axis)] -
                  query[static_cast<std::size_t>(axis)]) *
                 (points[static_cast<std::size_t>(i)][static_cast<std::size_t>(axis)] -
                  query[static_cast<std::size_t>(axis)]);
        }
        // The scan applies the limit of 3 as the tree does, squared and exclusive.
        if (d < 9.0) {
            expected.push_back({d, i});
        }
    }
    std::sort(expected.begin(), expected.end());
    // More than ten points must be in range, so that the count and not the limit ends the search
    // after the tenth.
    ASSERT_GT(expected.size(), 10u);

    NearestPointSearch<int> search = tree.SearchNearest(Point{7.1, 13.3, 0.5}, 10, 3);
    for (std::size_t rank = 0; rank < 10; ++rank) {
        ASSERT_TRUE(search.Advance());
        EXPECT_EQ(search.Current(), expected[rank].second);
        EXPECT_DOUBLE_EQ(search.CurrentDistance(), expected[rank].first);
    }
    EXPECT_FALSE(search.Advance());
    EXPECT_EQ(tree.FindNearestValue(query, -1), expected.front().second);
}

TEST(PointTreeTest, AnEmptyTreeFindsNothing) {
    PointTree<int> tree(3);
    EXPECT_EQ(tree.FindNearestValue(Point{0, 0, 0}, -1), std::nullopt);
    NearestPointSearch<int> search = tree.SearchNearest(Point{0, 0, 0}, 3, -1);
    EXPECT_FALSE(search.Advance());
    EXPECT_EQ(search.Current(), 0);

    // A found value of 0 is told apart from none.
    tree.Insert(Point{1, 1, 1}, 0);
    EXPECT_EQ(tree.FindNearestValue(Point{0, 0, 0}, -1), 0);
    // The point is at a squared distance of 3, outside the limit of 1.
    EXPECT_EQ(tree.FindNearestValue(Point{0, 0, 0}, 1), std::nullopt);
}

TEST(PointTreeTest, RefusesPointsOfAnotherDimension) {
    PointTree<int> tree(3);
    EXPECT_THROW(tree.Insert(std::array<double, 2>{1, 2}, 0), std::out_of_range);
    EXPECT_THROW(tree.SearchNearest(std::array<double, 4>{}, 1, -1), std::invalid_argument);
    // The point has the right dimension here, so it is the negative count that is refused.
    EXPECT_THROW(tree.SearchNearest(Point{}, -1, -1), std::invalid_argument);
}

TEST(PointTreeTest, ANotANumberCoordinateIsNeverSplitOn) {
    PointTree<int> tree(2, 2);
    tree.Insert(std::array<double, 2>{0, 0}, 0);
    tree.Insert(std::array<double, 2>{std::nan(""), 100}, 1);
    EXPECT_FALSE(tree.Root().IsBucket());
    // The width of x is NaN and loses any comparison, so y is chosen with its width of 100.
    EXPECT_EQ(tree.Root().splitAxis, 1);
}

// The width between the two infinities is infinite, but their middle is NaN and gives no plane to
// split at. The bucket has to grow instead, and the finite points added later must still be found:
// 2 is 0.1 from the query, 1 is 0.9.
TEST(PointTreeTest, BucketsAnInfinityApartGrowInsteadOfSplittingForEver) {
    PointTree<int> tree(1, 2);
    const double infinity = std::numeric_limits<double>::infinity();
    tree.Insert(std::array<double, 1>{-infinity}, 0);
    tree.Insert(std::array<double, 1>{infinity}, 1);
    tree.Insert(std::array<double, 1>{1}, 2);
    tree.Insert(std::array<double, 1>{2}, 3);
    EXPECT_EQ(tree.Size(), 4);
    EXPECT_EQ(tree.FindNearestValue(std::array<double, 1>{1.9}, -1), 3);
}

TEST(PointTreeTest, SingleNearestQueriesAllocateNothing) {
    PointTree<int> tree(3);
    for (int i = 0; i < 1000; ++i) {
        tree.Insert(Point{std::fmod(i * 0.618, 1.0), std::fmod(i * 0.414, 1.0), std::fmod(i * 0.732, 1.0)}, i);
    }
    // One query runs before the counter is made, so whatever a first query sets up isn't counted;
    // the hundred after it must get by without the heap.
    ASSERT_TRUE(tree.FindNearestValue(Point{0.5, 0.5, 0.5}, -1).has_value());
    const test::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(tree.FindNearestValue(Point{i * 0.01, 0.3, 0.7}, -1).has_value());
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

} // namespace
} // namespace sitework
