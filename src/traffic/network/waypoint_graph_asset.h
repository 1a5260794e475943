/// The baked road network of a town, as the baker writes it and the game reads it: its lane points with their links,
/// and the places of its traffic lights and speed cameras, which the town's traffic scenery is made from.
#pragma once

#include "engine_api/resources/asset.h"
#include "foundation/io/bytes.h"
#include "traffic/network/waypoint_node.h"

#include <string_view>
#include <vector>

namespace sitework {

class WaypointGraphAsset : public Asset {
public:
    /// Where the game's network is, without its suffix `.waypoints`.
    static constexpr std::string_view kTownPath = "traffic/town";
    static constexpr std::string_view kSuffix = ".waypoints";

    std::vector<WaypointNode> nodes;

    Bytes ToBytes() const;
    /// Throws `FormatError` for a file that is not a network, is cut short, or names a node it does not hold.
    static WaypointGraphAsset FromBytes(ByteSpan bytes);
};

} // namespace sitework
