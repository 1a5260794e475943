/*
 * Checks PointClusterer, which turns points into rows, normalises the columns and assigns each row
 * to one of a given number of clusters. Besides whole runs the tests call single steps directly:
 * Normalize, InitialAssignment, IndexOfMinimum and PrintClustered.
 */
#include "foundation/math/point_clusterer.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(PointClustererTest, TwoPointsKeepTheirOwnClusters) {
    const std::vector<Vector2> points = {{0, 0}, {5, 5}};
    EXPECT_EQ(PointClusterer::Cluster(points, 2), (std::vector<int>{0, 1}));
}

TEST(PointClustererTest, SeparatesWellSeparatedGroups) {
    std::vector<Vector2> points;
    // The groups are added in turn, so even indices lie near the origin and odd ones near (20,
    // 10).
    for (int i = 0; i < 6; ++i) {
        points.push_back({static_cast<float>(i % 3) * 0.1f, static_cast<float>(i / 3) * 0.1f});
        points.push_back({20 + static_cast<float>(i % 2) * 0.1f, 10 + static_cast<float>(i % 3) * 0.1f});
    }
    const std::vector<int> clusters = PointClusterer::Cluster(points, 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points 0 and 1 stand for their groups. Comparing with them leaves open which group gets
        // which number.
        EXPECT_EQ(clusters[i], clusters[i % 2]) << i;
    }
    EXPECT_NE(clusters[0], clusters[1]);
}

TEST(PointClustererTest, AConstantColumnIsLeftOutRatherThanPoisoningTheDistances) {
    // Every x is 2: only y separates the points, into the group near 0 and the group near 10.
    const std::vector<Vector2> points = {{2, 0}, {2, 10}, {2, 0.5f}, {2, 10.5f}, {2, 1}, {2, 9.5f}};
    const std::vector<int> clusters = PointClusterer::Cluster(points, 2);
    EXPECT_EQ(clusters, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    const std::vector<PointClusterer::Row> normalised = PointClusterer::Normalize(PointClusterer::ToRows(points));
    // All x are equal, so the column has no spread to divide by. It becomes 0 and adds nothing to
    // a distance, where 0 / 0 would make the distances NaN.
    EXPECT_EQ(normalised[3][0], 0);
}

TEST(PointClustererTest, RefusesClusterCountsOutsideThePoints) {
    const std::vector<Vector2> points = {{0, 0}, {1, 1}, {2, 2}};
    // More clusters than points would leave some empty, so the count has to lie between 1 and the
    // number of points; with no points no count fits.
    EXPECT_THROW(PointClusterer::Cluster(points, 5), std::invalid_argument);
    EXPECT_THROW(PointClusterer::Cluster(points, 0), std::invalid_argument);
    EXPECT_THROW(PointClusterer::Cluster({}, 1), std::invalid_argument);
}

TEST(PointClustererTest, TiesGoToTheLowerClusterAndNotANumberIsNeverChosen) {
    EXPECT_EQ(PointClusterer::IndexOfMinimum(std::vector<double>{2, 1, 1}), 1);
    // Comparisons with NaN are false, so a NaN in first place keeps index 0, while one further on
    // is passed over, as the next line shows.
    EXPECT_EQ(PointClusterer::IndexOfMinimum(std::vector<double>{NAN, 1}), 0);
    EXPECT_EQ(PointClusterer::IndexOfMinimum(std::vector<double>{1, NAN, 0.5}), 2);
    const std::vector<int> start = PointClusterer::InitialAssignment(50, 3, 0);
    // The first rows get clusters 0, 1 and 2 in turn, so none starts empty.
    EXPECT_EQ(start[0], 0);
    EXPECT_EQ(start[2], 2);
    // Equal arguments give an equal start, which keeps the clustering repeatable.
    EXPECT_EQ(start, PointClusterer::InitialAssignment(50, 3, 0));
    for (const int cluster : start) {
        EXPECT_TRUE(cluster >= 0 && cluster < 3);
    }
}

TEST(PointClustererTest, PrintsRowsByCluster) {
    const std::vector<PointClusterer::Row> rows = {{1, -2}, {3, 4}};
    testing::internal::CaptureStdout();
    // Row 0 belongs to cluster 1 and row 1 to cluster 0, so the second row is printed first. The
    // last argument is the number of decimals.
    PointClusterer::PrintClustered(rows, std::vector<int>{1, 0}, 2, 1);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_LT(text.find("3.0"), text.find("-2.0"));
    // A line starts with the index of its row, not of its cluster, and positive values leave a
    // place for the sign.
    EXPECT_NE(text.find("  0  1.0 -2.0"), std::string::npos) << text;
}

} // namespace
} // namespace sitework
