// Which of the plots' covers stand aside for a ground tile.
#include "world/streaming/ground_covers.h"

#include "world/streaming/asset_streamer.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace sitework::GroundCovers {
namespace {

/// The asset ids of the covers whose tiles lie in the world now.
std::vector<std::int32_t>& SteppedAside() {
    static std::vector<std::int32_t> ids;
    return ids;
}

} // namespace

std::string MeshName(IntPoint tile) {
    return fmt::format("ground_cover_{}_{}{}", tile.x, tile.y, AssetStreamer::kMeshExtension);
}

void SetTileLaid(IntPoint tile, bool laid) {
    std::vector<std::int32_t>& ids = SteppedAside();
    const std::int32_t id = AssetStreamer::NameHash(MeshName(tile));
    const auto found = std::ranges::find(ids, id);
    if (laid && found == ids.end()) {
        ids.push_back(id);
    } else if (!laid && found != ids.end()) {
        ids.erase(found);
    }
}

void ClearLaidTiles() {
    SteppedAside().clear();
}

bool IsSteppedAside(std::int32_t assetId) {
    const std::vector<std::int32_t>& ids = SteppedAside();
    return std::ranges::find(ids, assetId) != ids.end();
}

} // namespace sitework::GroundCovers
