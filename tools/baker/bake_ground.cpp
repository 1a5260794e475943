// The ground step: the built-in default ground of every tile that a site of a town covers, so that a job site that
// has never been dug starts from the land the town lies on.
#include "baker/bake_steps.h"
#include "baker/town_ground.h"
#include "devtools/ground_bake/ground_tile_baker.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile_table.h"

#include <cmath>
#include <set>

namespace sitework::baker {

namespace {

/// The ground type of the land: soil.
constexpr std::uint8_t kLandGroundType = 1;

struct SiteRectangle {
    float minX;
    float minZ;
    float maxX;
    float maxZ;
};

} // namespace

void BakeGround(BakeContext& context) {
    for (const auto& source : context.FindSources(".world.yaml")) {
        const ContentNode document = ContentNode::ParseFile(source);
        const TownGround land = TownGround::Read(document["ground"]);
        std::set<std::pair<std::int32_t, std::int32_t>> tiles;
        for (const ContentNode& site : document["sites"].Items()) {
            const auto at = site["at"].Items();
            const auto size = site["size"].Items();
            if (at.size() != 2 || size.size() != 2) {
                site.Fail("has a position and a size, each a pair of numbers");
            }
            const SiteRectangle area{
                at[0].As<float>() - size[0].As<float>() / 2, at[1].As<float>() - size[1].As<float>() / 2,
                at[0].As<float>() + size[0].As<float>() / 2, at[1].As<float>() + size[1].As<float>() / 2};
            const IntPoint first = GroundTileTable::WorldToTileIndex(area.minX, area.minZ);
            const IntPoint last = GroundTileTable::WorldToTileIndex(area.maxX, area.maxZ);
            for (std::int32_t x = first.x; x <= last.x; ++x) {
                for (std::int32_t z = first.y; z <= last.y; ++z) {
                    tiles.emplace(x, z);
                }
            }
        }
        const auto heights = [&land](float x, float z) { return land.HeightAt(x, z); };
        for (const auto& [x, z] : tiles) {
            context.Bake(GroundTileTable::GetTileResourceName(x, z), {source},
                         [&, x, z] { return GroundTileBaker::BakeTile(x, z, kLandGroundType, heights); });
        }
    }
}

} // namespace sitework::baker
