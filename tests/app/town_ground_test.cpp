#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/scene_manager.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_state.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>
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
        // A job site taken names its place.
        LocalizationManager::LoadTexts(true);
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

/// The town's three plots on the level plain, each one ground tile where its jobs lay their ground.
struct PlainPlot {
    std::string_view site;
    std::string_view slab;
    float minX;
    float minZ;
};
constexpr PlainPlot kPlainPlots[]{
    {"Job Sites/West Job Site", "Ground Colliders/Town Plain/Road Plain West Plot", -150, 125},
    {"Job Sites/North Job Site", "Ground Colliders/Town Plain/Road Plain North Plot", 150, 125},
    {"Job Sites/South Job Site", "Ground Colliders/Town Plain/Road Plain South Plot", -200, -175},
};
constexpr float kPlain = 32;
constexpr float kPlotSize = 25;

/// Points of a plot's square: its middle, just inside each edge and corner, and on its edges, where the plain meets it.
std::vector<Vector3> SquarePoints(const PlainPlot& plot) {
    std::vector<Vector3> points;
    for (const float u : {0.0f, 0.02f, 0.5f, 12.5f, 24.5f, 24.98f, 25.0f}) {
        for (const float v : {0.0f, 0.02f, 12.5f, 24.98f, 25.0f}) {
            points.push_back({plot.minX + u, 0, plot.minZ + v});
        }
    }
    return points;
}

/// Without a job on them the plots' squares are the plain: solid at its height to their edges, for a ray and for a
/// load dropped across an edge or a corner. A job's ground is then the ground there, dug or not, with the plain
/// around it; once the job has gone, the square is solid again.
TEST_F(TownGroundTest, ThePlotsSquaresAreThePlainWithoutAJobAndTheJobsGroundWhileItLies) {
    GroundTileTable& table = GroundTileManager::Table();
    for (const PlainPlot& plot : kPlainPlots) {
        SCOPED_TRACE(plot.site);
        const Ref<GameObject> siteObject = GameObject::Find(plot.site);
        const Ref<GameObject> slab = GameObject::Find(plot.slab);
        ASSERT_TRUE(siteObject);
        ASSERT_TRUE(slab);
        const Ref<JobSite> site = siteObject->GetComponent<JobSite>();
        for (const Vector3& point : SquarePoints(plot)) {
            const std::optional<float> ground = GroundAt(point.x, point.z);
            ASSERT_TRUE(ground) << "nothing under " << point.x << ", " << point.z;
            EXPECT_NEAR(*ground, kPlain, 1e-3f) << point.x << ", " << point.z;
        }
        const Vector3 corner{plot.minX, 0, plot.minZ};
        GameObject& acrossCorner = Spawn("Rigidbody: {mass: 200}\nBoxCollider: {size: [1, 0.4, 1]}");
        acrossCorner.GetTransform().SetPosition(corner + Vector3{0, kPlain + 0.5f, 0});
        GameObject& acrossEdge = Spawn("Rigidbody: {mass: 200}\nBoxCollider: {size: [0.3, 0.3, 0.3]}");
        acrossEdge.GetTransform().SetPosition(corner + Vector3{kPlotSize, kPlain + 0.5f, 9});
        RunSeconds(2);
        EXPECT_NEAR(acrossCorner.GetTransform().Position().y, kPlain + 0.2f, 0.02f) << "a load across the corner";
        EXPECT_NEAR(acrossEdge.GetTransform().Position().y, kPlain + 0.15f, 0.02f) << "a load across the edge";
        Destroy(&acrossCorner);
        Destroy(&acrossEdge);

        site->SetState(JobSiteState::Active, false);
        ASSERT_NE(
            table.GetRootByIndex(static_cast<int>(plot.minX / kPlotSize), static_cast<int>(plot.minZ / kPlotSize)),
            nullptr);
        const Vector3 middle = corner + Vector3{kPlotSize / 2, 0, kPlotSize / 2};
        EXPECT_NEAR(GroundAt(middle.x, middle.z).value_or(0), kPlain, 1e-3f) << "the job's ground, not dug yet";
        for (float dx = -3; dx <= 3; dx += 0.19f) {
            for (float dz = -3; dz <= 3; dz += 0.19f) { // a pit dug in the job's ground
                table.AddHeightAt(1, true, middle + Vector3{dx, 0, dz}, -0.5f);
            }
        }
        table.Update(1.0f / 30, false);
        table.Update(1.0f / 30, false);
        RunFixedSteps(3);
        EXPECT_NEAR(GroundAt(middle.x, middle.z).value_or(0), kPlain - 0.5f, 0.01f) << "the pit is a pit";
        EXPECT_FALSE(slab->GetComponent<BoxCollider>()->IsEnabled()) << "no floor under the job's ground";
        for (const Vector3& point : SquarePoints(plot)) {
            const std::optional<float> ground = GroundAt(point.x, point.z);
            if (std::abs(point.x - middle.x) > 4 || std::abs(point.z - middle.z) > 4) {
                ASSERT_TRUE(ground) << "nothing under " << point.x << ", " << point.z;
                EXPECT_NEAR(*ground, kPlain, 1e-3f)
                    << "the job's ground and the plain meet at " << point.x << ", " << point.z;
            }
        }

        site->SetState(JobSiteState::Free, false);
        RunFixedSteps(1);
        EXPECT_TRUE(slab->GetComponent<BoxCollider>()->IsEnabled());
        EXPECT_NEAR(GroundAt(middle.x, middle.z).value_or(0), kPlain, 1e-3f) << "the plain again once the job went";
    }
}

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
