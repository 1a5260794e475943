#include "engine_api/objects/game_object.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/scene_manager.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace sitework {
namespace {

/// The town reaches 450 m from its centre each way; its land lies between the plain's 32 m and 44 m in the corners.
constexpr float kTownReach = 450;
constexpr float kLowest = 31.9f;
constexpr float kHighest = 44.5f;
/// Neighbouring probes this far apart differ by less than a step that would stop a wheel.
constexpr float kProbeSpacing = 5;
constexpr float kLargestStep = 0.6f;
/// The yard's dig site, whose ground is its own tiles, which the game's load brings.
constexpr float kDigSiteMinX = 25;
constexpr float kDigSiteMaxX = 75;
constexpr float kDigSiteMinZ = 50;
constexpr float kDigSiteMaxZ = 75;

class TownGroundTest : public test::EngineTest {
protected:
    TownGroundTest() {
        SceneManager::LoadScene("scenes/game");
        RunFixedSteps();
        TakeWarnings();
    }

    /// The top of what is solid under (x, z).
    static std::optional<float> GroundAt(float x, float z) {
        const auto hit =
            Physics::Raycast(Ray({x, 200, z}, Vector3::Down()), 400, QueryFilter::Solid(LayerMask::DefaultRaycast()));
        return hit ? std::optional(hit->point.y) : std::nullopt;
    }
};

TEST_F(TownGroundTest, EveryPointOfTheTownHasGroundUnderItWithoutAStep) {
    const int probes = static_cast<int>(2 * kTownReach / kProbeSpacing);
    // For each row of probes along z, the height last found in it: west of the probe at hand.
    std::vector<float> previousRow(static_cast<std::size_t>(probes));
    for (int i = 0; i < probes; ++i) {
        for (int j = 0; j < probes; ++j) {
            const float x = -kTownReach + (static_cast<float>(i) + 0.5f) * kProbeSpacing;
            const float z = -kTownReach + (static_cast<float>(j) + 0.5f) * kProbeSpacing;
            if (x > kDigSiteMinX && x < kDigSiteMaxX && z > kDigSiteMinZ && z < kDigSiteMaxZ) {
                previousRow[static_cast<std::size_t>(j)] = 32; // level with the plain until it is dug
                continue;
            }
            const std::optional<float> height = GroundAt(x, z);
            ASSERT_TRUE(height) << "no ground at " << x << ", " << z;
            ASSERT_GE(*height, kLowest) << x << ", " << z;
            ASSERT_LE(*height, kHighest) << x << ", " << z;
            float& west = previousRow[static_cast<std::size_t>(j)];
            if (i > 0) {
                ASSERT_LT(std::abs(*height - west), kLargestStep) << "a step west of " << x << ", " << z;
            }
            if (j > 0) {
                ASSERT_LT(std::abs(*height - previousRow[static_cast<std::size_t>(j - 1)]), kLargestStep)
                    << "a step south of " << x << ", " << z;
            }
            west = *height;
        }
    }
}

TEST_F(TownGroundTest, TheEdgeOfTheTownIsWalledOnEverySide) {
    struct Case {
        Vector3 from;
        Vector3 outward;
    };
    // Where the streets leave the town, and on over its corners' highest land.
    const Case cases[]{
        {{-440, 0, 20}, Vector3::Left()},    {{440, 0, 20}, Vector3::Right()},   {{-20, 0, -440}, Vector3::Back()},
        {{-20, 0, 440}, Vector3::Forward()}, {{-440, 0, -440}, Vector3::Left()}, {{440, 0, 440}, Vector3::Forward()},
    };
    for (const Case& c : cases) {
        const std::optional<float> ground = GroundAt(c.from.x, c.from.z);
        ASSERT_TRUE(ground);
        for (const float over : {0.5f, 4.0f, 30.0f}) {
            const Vector3 from{c.from.x, *ground + over, c.from.z};
            EXPECT_TRUE(Physics::Raycast(Ray(from, c.outward), 2 * (kTownReach - 440),
                                         QueryFilter::Solid(LayerMask::DefaultRaycast())))
                << "nothing stops a machine going out of the town from " << from.x << ", " << from.y << ", " << from.z;
        }
    }
}

} // namespace
} // namespace sitework
