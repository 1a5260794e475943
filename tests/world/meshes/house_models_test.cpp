#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sitework::test {
namespace {

using HouseModelsTest = EngineTest;

// The flat house's hipped roof was turned after it was stretched, so that it lay skewed on its walls: two corners
// stuck out 1.9 m past the front and back, and two corners of the walls stood out from under it.
TEST_F(HouseModelsTest, EachHousesRoofLiesSquareOnItsWallsAndCoversThem) {
    const struct {
        const char* model;
        float eaves;      ///< The walls' top (m), where the roof starts.
        Vector2 wallHalf; ///< Half the walls' width and depth.
    } houses[] = {
        {"world/models/house_flat", 3.4f, {6, 4.5f}},
        {"world/models/house_gable", 5.6f, {4, 5}},
    };
    for (const auto& house : houses) {
        SCOPED_TRACE(house.model);
        const std::shared_ptr<Mesh> mesh = Resources::Load<Mesh>(house.model);
        ASSERT_TRUE(mesh);
        // The roof's own corners at the eaves: those beyond the walls' top.
        std::vector<Vector2> corners;
        for (const Vector3& v : mesh->Vertices()) {
            if (std::abs(v.y - house.eaves) < 0.01f &&
                (std::abs(v.x) > house.wallHalf.x + 0.01f || std::abs(v.z) > house.wallHalf.y + 0.01f)) {
                corners.emplace_back(v.x, v.z);
            }
        }
        ASSERT_FALSE(corners.empty());
        float halfX = 0;
        float halfZ = 0;
        for (const Vector2 corner : corners) {
            halfX = std::max(halfX, std::abs(corner.x));
            halfZ = std::max(halfZ, std::abs(corner.y));
        }
        for (const Vector2 corner : corners) {
            EXPECT_NEAR(std::abs(corner.x), halfX, 0.01f) << "a corner of the roof off its rectangle";
            EXPECT_NEAR(std::abs(corner.y), halfZ, 0.01f) << "a corner of the roof off its rectangle";
        }
        EXPECT_GE(halfX, house.wallHalf.x);
        EXPECT_GE(halfZ, house.wallHalf.y);
        EXPECT_LT(halfX, house.wallHalf.x + 0.7f) << "the eaves reach too far";
        EXPECT_LT(halfZ, house.wallHalf.y + 0.7f) << "the eaves reach too far";
    }
}

// Each window is a pane just outside its wall that faces out of the house, where the street sees it lit at night: a
// pane turned the wrong way is culled from every side.
TEST_F(HouseModelsTest, EachWindowIsAPaneOnAWallFacingOutOfTheHouse) {
    const struct {
        const char* model;
        Vector2 wallHalf; ///< Half the walls' width and depth.
        int windows;
    } houses[] = {
        {"world/models/house_flat", {6, 4.5f}, 5},
        {"world/models/house_gable", {4, 5}, 8},
    };
    for (const auto& house : houses) {
        SCOPED_TRACE(house.model);
        const std::shared_ptr<Mesh> mesh = Resources::Load<Mesh>(house.model);
        ASSERT_TRUE(mesh);
        const std::vector<Vector2>& surfaces = mesh->Uvs(Mesh::kSurfaceChannel);
        int panes = 0;
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            if (surfaces[i].x > -1.5f) {
                continue;
            }
            ++panes;
            const Vector3 at = mesh->Vertices()[i];
            const Vector3 normal = mesh->Normals()[i];
            const bool onEnd = std::abs(normal.x) > 0.99f;
            EXPECT_TRUE(onEnd || std::abs(normal.z) > 0.99f) << "a pane not upright on a wall";
            const float out = onEnd ? at.x * normal.x : at.z * normal.z;
            const float wall = onEnd ? house.wallHalf.x : house.wallHalf.y;
            EXPECT_GT(out, wall) << "a pane inside its wall or facing into the house";
            EXPECT_LT(out, wall + 0.05f) << "a pane standing off its wall";
        }
        EXPECT_EQ(panes, house.windows * 4);
    }
}

} // namespace
} // namespace sitework::test
