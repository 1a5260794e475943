// The baked road network of a town, as the baker writes it and the game reads it: its lane points with their links, and
// the places of its traffic lights and speed cameras, which the town's traffic scenery is made from.
#include "traffic/network/waypoint_graph_asset.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/asset_loader.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

namespace sitework {
namespace {

// Turns a road network into a flat run of bytes and back: the magic, the version, the node count,
// then the nodes one after another, each with two counted link lists. Nothing in the bytes marks
// the fields, so `ToBytes` and `FromBytes` have to keep the same order. Reading checks the links
// against the node count, so that they can serve as positions in `nodes`. `ReadGraphFile` connects
// this to the asset loader.
constexpr std::string_view kMagic = "SWWP";
// `FromBytes` accepts exactly this number, so a changed layout needs a new one, and files written
// before then have to be baked again.
constexpr std::uint32_t kFormatVersion = 1;
/// A count above this is a damaged file, not a town.
constexpr std::size_t kMaxNodes = 200'000;

void WriteLinks(BinaryWriter& writer, const std::vector<std::int32_t>& links) {
    writer.WriteInt32(static_cast<std::int32_t>(links.size()));
    for (const std::int32_t link : links) {
        writer.WriteInt32(link);
    }
}

std::vector<std::int32_t> ReadLinks(BinaryReader& reader, std::size_t nodeCount) {
    const std::int32_t count = reader.ReadInt32();
    // Checked before the vector is made, so a damaged count cannot ask for a huge allocation. In a
    // network of 3 nodes, a count of 4 throws.
    if (count < 0 || static_cast<std::size_t>(count) > nodeCount) {
        throw FormatError(fmt::format("A node of the network has {} links", count));
    }
    std::vector<std::int32_t> links(static_cast<std::size_t>(count));
    for (std::int32_t& link : links) {
        link = reader.ReadInt32();
        // With 3 nodes the links 0 to 2 pass and 3 throws. `kNone` is not allowed in a list; only
        // the preferred link may be absent.
        if (link < 0 || static_cast<std::size_t>(link) >= nodeCount) {
            throw FormatError(fmt::format("A link of the network names node {} of {}", link, nodeCount));
        }
    }
    return links;
}

std::shared_ptr<Asset> ReadGraphFile(const std::filesystem::path& file) {
    // A `FormatError` is not caught here and reaches whoever asked for the file.
    return std::make_shared<WaypointGraphAsset>(WaypointGraphAsset::FromBytes(ReadFile(file)));
}

} // namespace

Bytes WaypointGraphAsset::ToBytes() const {
    BinaryWriter writer;
    for (const char c : kMagic) {
        writer.WriteByte(static_cast<std::uint8_t>(c));
    }
    writer.WriteUInt32(kFormatVersion);
    writer.WriteInt32(static_cast<std::int32_t>(nodes.size()));
    for (const WaypointNode& node : nodes) {
        writer.WriteInt32(node.sourceValue);
        writer.WriteInt32(static_cast<std::int32_t>(node.kind));
        writer.WriteSingle(node.speed);
        writer.WriteInt32(node.laneId);
        writer.WriteInt32(node.preferredNext);
        WriteLinks(writer, node.next);
        WriteLinks(writer, node.branches);
        writer.WriteVector3(node.position);
    }
    return writer.TakeBytes();
}

WaypointGraphAsset WaypointGraphAsset::FromBytes(ByteSpan bytes) {
    BinaryReader reader(bytes);
    // The size is tested first, so that a file shorter than the magic is also reported as no road
    // network.
    if (bytes.size() < kMagic.size() || AsText(reader.ReadBytes(kMagic.size())) != kMagic) {
        throw FormatError("This is no road network");
    }
    const std::uint32_t version = reader.ReadUInt32();
    if (version != kFormatVersion) {
        throw FormatError(fmt::format("Road networks of version {} are unknown", version));
    }
    const std::int32_t count = reader.ReadInt32();
    if (count < 0 || static_cast<std::size_t>(count) > kMaxNodes) {
        throw FormatError(fmt::format("A road network of {} nodes is damaged", count));
    }
    const auto nodeCount = static_cast<std::size_t>(count);
    WaypointGraphAsset asset;
    // All nodes exist before the first is read, and the total is known, so a link may name a node
    // that comes later in the file.
    asset.nodes.resize(nodeCount);
    for (WaypointNode& node : asset.nodes) {
        node.sourceValue = reader.ReadInt32();
        node.kind = static_cast<WaypointKind>(reader.ReadInt32());
        node.speed = reader.ReadSingle();
        node.laneId = reader.ReadInt32();
        node.preferredNext = reader.ReadInt32();
        // `kNone` is the lowest value allowed and stands for no preferred link.
        if (node.preferredNext < WaypointNode::kNone || node.preferredNext >= count) {
            throw FormatError(
                fmt::format("A preferred link of the network names node {} of {}", node.preferredNext, count));
        }
        node.next = ReadLinks(reader, nodeCount);
        node.branches = ReadLinks(reader, nodeCount);
        node.position = reader.ReadVector3();
    }
    return asset;
}

// The suffix repeats `kSuffix` of the class; the two have to stay the same.
SITEWORK_REGISTER(AssetLoader::ForFile<WaypointGraphAsset>(".waypoints", &ReadGraphFile));
// The editable lane networks of the towns, which the baker turns into the files above.
SITEWORK_REGISTER(AssetLoader::ForOtherFile(".lanes.yaml"));

} // namespace sitework
