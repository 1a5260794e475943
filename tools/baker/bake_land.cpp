// The land step: the colliders of a town's land beyond its level plain, which rises toward the edges, and the walls
// at the edge of the town that keep a machine inside the world.
#include "baker/bake_steps.h"
#include "baker/town_ground.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace sitework::baker {

namespace {

/// The land's heights are taken on the grid of the town's ground mesh, so that a wheel rolls on what is drawn.
constexpr float kSpacing = kTownCellSize / static_cast<float>(kTownGroundQuads);
/// The walls at the edge: this thick, and reaching from below the lowest land to far over the highest.
constexpr float kWallThickness = 20;
constexpr float kWallBottom = 0;
constexpr float kWallTop = 120;
/// Their inner faces stand this far inside the edge: just inside the fence that shows a driver where the town ends, so
/// that a machine stops short of it, and just behind the barriers across the roads that run out (town_builder.cpp),
/// which stop a machine themselves.
constexpr float kWallInset = 1.2f;

/// One heightfield from (x0, z0) to (x1, z1), corners on the grid.
std::string Field(const TownGround& land, std::string_view name, float x0, float z0, float x1, float z1) {
    const int columns = static_cast<int>(std::lround((x1 - x0) / kSpacing)) + 1;
    const int rows = static_cast<int>(std::lround((z1 - z0) / kSpacing)) + 1;
    std::string heights;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = x0 + static_cast<float>(column) * kSpacing;
            const float z = z0 + static_cast<float>(row) * kSpacing;
            heights += fmt::format("{}{:.3f}", heights.empty() ? "" : ", ", land.HeightAt(x, z));
        }
    }
    return fmt::format("  - name: {}\n    position: [{}, 0, {}]\n    HeightfieldCollider: {{columns: {}, spacing: {}, "
                       "heights: [{}]}}\n",
                       name, (x0 + x1) / 2, (z0 + z1) / 2, columns, kSpacing, heights);
}

std::string Wall(std::string_view name, float x, float z, float sizeX, float sizeZ) {
    return fmt::format("  - name: {}\n    position: [{}, {}, {}]\n    BoxCollider: {{size: [{}, {}, {}]}}\n", name, x,
                       (kWallBottom + kWallTop) / 2, z, sizeX, kWallTop - kWallBottom, sizeZ);
}

/// The prefab of the town's land, in the words of the scene files.
std::string LandPrefab(const ContentNode& document, const std::string& sourceName) {
    const TownGround land = TownGround::Read(document["ground"]);
    const auto first = document["cells"]["first"].Items();
    const auto last = document["cells"]["last"].Items();
    if (first.size() != 2 || last.size() != 2) {
        document["cells"].Fail("has a first and a last cell, each a pair of numbers");
    }
    const float minX = first[0].As<float>() * kTownCellSize;
    const float minZ = first[1].As<float>() * kTownCellSize;
    const float maxX = (last[0].As<float>() + 1) * kTownCellSize;
    const float maxZ = (last[1].As<float>() + 1) * kTownCellSize;
    // The scene's slabs carry the level plain, which is level out to `flat` off the centre; the fields begin on the
    // last grid line inside it, where the land is still level, and so meet the slabs without a step.
    const float inner = std::floor(land.flat / kSpacing) * kSpacing;
    std::string text = fmt::format("# Baked from {}: the town's land beyond its level plain, and the walls at its "
                                   "edge.\nname: Land\nchildren:\n",
                                   sourceName);
    text += Field(land, "Grass West", minX, minZ, -inner, maxZ);
    text += Field(land, "Grass East", inner, minZ, maxX, maxZ);
    text += Field(land, "Grass South", -inner, minZ, inner, -inner);
    text += Field(land, "Grass North", -inner, inner, inner, maxZ);
    const float wallLength = maxZ - minZ + 2 * kWallThickness;
    const float wallWidth = maxX - minX + 2 * kWallThickness;
    const float middle = kWallThickness / 2 - kWallInset;
    text += Wall("Edge West", minX - middle, (minZ + maxZ) / 2, kWallThickness, wallLength);
    text += Wall("Edge East", maxX + middle, (minZ + maxZ) / 2, kWallThickness, wallLength);
    text += Wall("Edge South", (minX + maxX) / 2, minZ - middle, wallWidth, kWallThickness);
    text += Wall("Edge North", (minX + maxX) / 2, maxZ + middle, wallWidth, kWallThickness);
    return text;
}

} // namespace

void BakeLand(BakeContext& context) {
    BakeTownPrefabs(context, "land", LandPrefab);
}

} // namespace sitework::baker
