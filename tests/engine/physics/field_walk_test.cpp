#include "engine/physics/field_walk.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace sitework::engine {
namespace {

/// A triangle by its row, its place in the row and its corners.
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

TEST(FieldWalkTest, StopsWithTheFirstTriangleTheWholeWalkMeetsAndOtherwiseHandsOverEveryOneOfIt) {
    struct Case {
        float spacing;
        btVector3 low;
        btVector3 high;
    };
    // Boxes within the field and over its edges, narrower than a band and many bands long, at two spacings.
    const Case cases[] = {
        {0.25f, {-1.1, -2, -3.9}, {0.9, 2, 4.2}}, {0.25f, {-0.1, -2, -0.1}, {0.1, 2, 0.1}},
        {1.0f, {-30, -2, -30}, {-8, 2, 12}},      {1.0f, {3.3, -0.4, -9.7}, {14.2, 0.1, 2.5}},
        {0.25f, {-5, -2, 2.4}, {-4.5, 2, 9.1}},   {1.0f, {-2.5, -2, -2.5}, {2.5, 2, 2.5}},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> height(-1, 1);
    constexpr int kColumns = 41;
    std::vector<float> heights(kColumns * kColumns);
    for (const Case& test : cases) {
        for (float& value : heights) {
            value = height(random);
        }
        btHeightfieldTerrainShape field(kColumns, kColumns, heights.data(), btScalar(-1), btScalar(1), 1, false);
        field.setLocalScaling(btVector3(test.spacing, 1, test.spacing));
        // Heights at which the walk stops early, late or never.
        for (const btScalar stopAbove : {0.2, 0.9, 0.99, 2.0}) {
            Recorder whole(stopAbove);
            field.processAllTriangles(&whole, test.low, test.high);
            Recorder banded(stopAbove);
            WalkFieldUntil(field, banded, test.low, test.high, banded.stopped);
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

} // namespace
} // namespace sitework::engine
