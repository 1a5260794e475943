#include "engine/physics/ground_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace sitework::engine {
namespace {

/// A triangle by its row, its place in the row and its corners' heights.
using Triangle = std::tuple<int, int, btScalar, btScalar, btScalar>;

/// Keeps the triangles it is handed, and stops at the first one that rises above a height.
class Recorder final : public btTriangleCallback {
public:
    explicit Recorder(btScalar stopAbove) : stopAbove(stopAbove) {}

    void processTriangle(btVector3* corners, int part, int row) override {
        const Triangle triangle{row, part, corners[0].y(), corners[1].y(), corners[2].y()};
        seen.push_back(triangle);
        if (!first && std::max({corners[0].y(), corners[1].y(), corners[2].y()}) > stopAbove) {
            first = triangle;
            stopped = true;
        }
    }

    btScalar stopAbove;
    std::vector<Triangle> seen;
    std::optional<Triangle> first;
    bool stopped = false;
};

TEST(GroundFieldTest, AWalkStopsWithTheFirstTriangleTheWholeWalkMeetsAndOtherwiseHandsOverEveryOneOfIt) {
    struct Case {
        float spacing;
        btVector3 low;
        btVector3 high;
    };
    // On a field that rises from row to row: boxes within it and over its edges, narrower than a band and many
    // bands long, of no length, longer than the field, reaching all its heights, only its upper rows, or none.
    const Case cases[] = {
        {0.25f, {-1.1, -3, -3.9}, {0.9, 3, 4.2}}, {0.25f, {-0.1, -3, -0.1}, {0.1, 3, 0.1}},
        {1.0f, {-30, -3, -30}, {-8, 3, 12}},      {1.0f, {3.3, -0.4, -9.7}, {14.2, 0.1, 2.5}},
        {0.25f, {-5, 0.9, -5}, {-4.5, 1.4, 9.1}}, {1.0f, {-2.5, -3, -2.5}, {2.5, 3, 2.5}},
        {0.25f, {-2, 1.1, -5}, {2, 1.5, 5}},      {1.0f, {-5, 1.2, -30}, {5, 1.6, 30}},
        {0.25f, {-1, -3, 2}, {1, 3, 2}},          {0.25f, {-1, 5, -5}, {1, 6, 5}},
        {1.0f, {-50, -3, -50}, {50, 3, 50}},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
    constexpr int kColumns = 41;
    std::vector<float> heights(kColumns * kColumns);
    for (const Case& test : cases) {
        for (int row = 0; row < kColumns; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                heights[static_cast<std::size_t>(row * kColumns + column)] = row * 0.1f + bump(random);
            }
        }
        const auto [low, high] = std::ranges::minmax(heights);
        GroundField field(kColumns, kColumns, heights.data(), low, high);
        field.setLocalScaling(btVector3(test.spacing, 1, test.spacing));
        // Heights at which the walk stops early, late or never.
        for (const btScalar stopAbove : {-1.5, 0.2, 1.2, 1.8, 9.0}) {
            Recorder whole(stopAbove);
            field.processAllTriangles(&whole, test.low, test.high);
            Recorder banded(stopAbove);
            field.WalkUntil(banded, test.low, test.high, banded.stopped);
            ASSERT_EQ(whole.first, banded.first) << "spacing " << test.spacing << ", stop above " << stopAbove;
            const std::set<Triangle> handed(banded.seen.begin(), banded.seen.end());
            const std::set<Triangle> all(whole.seen.begin(), whole.seen.end());
            if (!whole.first) {
                EXPECT_EQ(handed, all);
            } else {
                EXPECT_TRUE(std::includes(all.begin(), all.end(), handed.begin(), handed.end()));
            }
        }
    }
}

TEST(GroundFieldTest, ARidgeThatAloneReachesIntoTheBoxIsWalkedWhereverItLiesAmongTheBands) {
    constexpr int kColumns = 41;
    constexpr float kSpacing = 0.5f;
    // Flat but for one row of corners, which rises into a box held above the rest: only its triangles are handed on.
    for (int ridge = 0; ridge < kColumns; ++ridge) {
        std::vector<float> heights(kColumns * kColumns, 0.0f);
        std::fill_n(heights.begin() + ridge * kColumns, kColumns, 1.0f);
        GroundField field(kColumns, kColumns, heights.data(), 0, 1);
        field.setLocalScaling(btVector3(kSpacing, 1, kSpacing));
        for (const btScalar start : {-10.0, -9.8, -9.55, -7.3}) {
            const btVector3 low(-2, 0.2, start);
            const btVector3 high(2, 0.4, start + 17.7);
            Recorder whole(9);
            field.processAllTriangles(&whole, low, high);
            Recorder banded(9);
            field.WalkUntil(banded, low, high, banded.stopped);
            EXPECT_EQ(std::set<Triangle>(banded.seen.begin(), banded.seen.end()),
                      std::set<Triangle>(whole.seen.begin(), whole.seen.end()))
                << "ridge " << ridge << ", box from " << start;
        }
    }
}

} // namespace
} // namespace sitework::engine
