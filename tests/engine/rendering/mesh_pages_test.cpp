#include "engine/rendering/gpu/mesh_pages.h"

#include <gtest/gtest.h>

#include <optional>

namespace sitework::engine {
namespace {

TEST(PlaceRunsTest, TakesTheFirstFreeRunThatFitsAndJoinsWhatIsGivenBackToItsNeighbours) {
    PlaceRuns runs;
    ASSERT_EQ(runs.Take(10, 100), 0u);
    ASSERT_EQ(runs.Take(20, 100), 10u);
    ASSERT_EQ(runs.Take(30, 100), 30u);
    ASSERT_EQ(runs.Take(40, 100), 60u);
    EXPECT_EQ(runs.Take(1, 100), std::nullopt) << "full";

    runs.Give(10, 20);
    runs.Give(60, 40);
    EXPECT_EQ(runs.End(), 60u) << "a run given back at the end goes back to the untaken places";
    EXPECT_EQ(runs.Take(25, 100), 60u) << "the gap of 20 is too small";
    EXPECT_EQ(runs.Take(5, 100), 10u) << "the first run that fits";
    runs.Give(0, 10);
    runs.Give(30, 30);
    EXPECT_EQ(runs.Take(45, 100), 15u) << "15-30 and 30-60 are one run; 0-10 is too small";
    EXPECT_EQ(runs.Take(16, 100), std::nullopt);
    EXPECT_EQ(runs.Take(15, 100), 85u) << "the untaken places beyond the last";

    runs.Give(15, 45);
    runs.Give(85, 15);
    runs.Give(60, 25);
    EXPECT_EQ(runs.End(), 15u);
    runs.Give(10, 5);
    EXPECT_EQ(runs.End(), 0u) << "all of it, in one run";
    EXPECT_EQ(runs.Take(100, 100), 0u);
}

} // namespace
} // namespace sitework::engine
