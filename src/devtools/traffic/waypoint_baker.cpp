// The road network's level-building tool: merges twice-placed lane nodes, bakes them into plain records and saves
// those to the player's data folder.
#include "devtools/traffic/waypoint_baker.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "traffic/network/road_connector.h"
#include "traffic/network/traffic_lane_node.h"
#include "traffic/network/waypoint_node.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

namespace sitework {

namespace {

// An empty text marks the first link, which gets no space before it: 3, -1, 7 gives "3 -1 7", and
// no links give an empty text.
std::string Links(const std::vector<std::int32_t>& links) {
    std::string text;
    for (const std::int32_t link : links) {
        text += fmt::format("{}{}", text.empty() ? "" : " ", link);
    }
    return text;
}

} // namespace

// Coordinates are rounded to three decimals and flags written as 0 or 1, so the line is coarser
// than the record. The line break is left to Save.
std::string BakedWaypoint::ToText() const {
    return fmt::format(
        "{:.3f} {:.3f} {:.3f} | lane {} | next [{}] | side {:.3f} {:.3f} {:.3f} | branches [{}] | flag {} "
        "| baked {} | marker {} {}",
        pose.x, pose.y, pose.z, laneId, Links(firstLinks), sidePose.x, sidePose.y, sidePose.z, Links(secondLinks),
        flag ? 1 : 0, baked ? 1 : 0, markerFlagA ? 1 : 0, markerFlagB ? 1 : 0);
}

void WaypointBaker::DescribeFields(FieldTable<WaypointBaker>& fields) {
    fields.Inherit<ManagedBehaviour>();
}

// Without `apply` nothing is marked as absorbed, so the count can be higher than the number a
// merge removes: two marked nodes half a metre apart, neither a connector, count each other and
// give 2, while with `apply` the first absorbs the second and the result is 1.
WaypointBaker::MergeResult WaypointBaker::MergeDuplicates(bool apply) {
    const std::vector<Ref<TrafficLaneNode>> nodes = FindObjectsOfType<TrafficLaneNode>();
    MergeResult result{.found = static_cast<int>(nodes.size())};
    Log::Info("{} lane nodes in the scene", nodes.size());
    std::vector<TrafficLaneNode*> absorbed;
    const auto isAbsorbed = [&absorbed](const TrafficLaneNode* node) {
        return std::find(absorbed.begin(), absorbed.end(), node) != absorbed.end();
    };
    for (const Ref<RoadConnectorPoint>& marker : FindObjectsOfType<RoadConnectorPoint>()) {
        if (marker->enabledFlag || marker->connectable) {
            continue;
        }
        const Ref<TrafficLaneNode> own = marker->GetLaneNode();
        // A node merged into another takes nothing over: two marked nodes side by side would otherwise each take
        // the other in, and both would go.
        if (!own || isAbsorbed(own.Get())) {
            continue;
        }
        const Vector3 at = own->GetTransform().Position();
        for (const Ref<TrafficLaneNode>& other : nodes) {
            // A node is at distance 0 from itself, so it has to be ruled out by identity. The
            // distance test is strict: nodes exactly one metre apart stay separate.
            if (other == own || other->IsConnector() || isAbsorbed(other.Get()) ||
                Vector3::Distance(other->GetTransform().Position(), at) >= kMergeDistance) {
                continue;
            }
            ++result.duplicates;
            if (apply) {
                // The duplicate's links replace those the marked node had; the two lists are not
                // joined.
                own->next = other->next;
                own->branches = other->branches;
                own->preferredNext = other->preferredNext;
                own->configFlag = other->configFlag;
                absorbed.push_back(other.Get());
            }
        }
    }
    if (apply) {
        // Objects go only after both loops, which still read nodes and positions through their
        // references. The isAbsorbed test lets a node into the list once, so none is destroyed
        // twice.
        for (TrafficLaneNode* node : absorbed) {
            DestroyImmediate(&node->GetGameObject());
        }
        Log::Info("{} lane nodes merged", result.duplicates);
    } else {
        Log::Info("{} lane nodes placed twice", result.duplicates);
    }
    return result;
}

// Links are stored as positions in this call's `nodes`. They double as indexes into `records` only
// if that list was empty beforehand, since new records are appended to it.
void WaypointBaker::Bake(bool destroyObjects) {
    const std::vector<Ref<TrafficLaneNode>> nodes = FindObjectsOfType<TrafficLaneNode>();
    const auto positionOf = [&nodes](const Ref<TrafficLaneNode>& node) {
        const auto found = std::find(nodes.begin(), nodes.end(), node);
        return found == nodes.end() ? std::int32_t{-1} : static_cast<std::int32_t>(found - nodes.begin());
    };
    // Unset links are skipped, while a link to a node outside the list is kept as -1: an unset
    // link, the fifth node and an outsider give 4, -1.
    const auto positionsOf = [&positionOf](const std::vector<Ref<TrafficLaneNode>>& links) {
        std::vector<std::int32_t> positions;
        for (const Ref<TrafficLaneNode>& link : links) {
            if (link) {
                positions.push_back(positionOf(link));
            }
        }
        return positions;
    };
    for (const Ref<TrafficLaneNode>& node : nodes) {
        BakedWaypoint record;
        record.pose = node->GetTransform().Position();
        record.laneId = node->laneId;
        record.firstLinks = positionsOf(node->next);
        // Without a preferred successor the default stays, which reads the same as a successor
        // placed exactly at the origin.
        if (node->preferredNext) {
            record.sidePose = node->preferredNext->GetTransform().Position();
        }
        record.secondLinks = positionsOf(node->branches);
        record.flag = node->configFlag;
        // A node without a marker keeps both flags false, just like a node whose marker has both
        // off.
        if (const Ref<RoadConnectorPoint> marker = node->GetComponent<RoadConnectorPoint>()) {
            record.markerFlagA = marker->enabledFlag;
            record.markerFlagB = marker->connectable;
        }
        records.push_back(std::move(record));
    }
    // This needs its own loop: a later node's links and preferred successor may refer to an
    // earlier node, which must still exist while the records are made.
    if (destroyObjects) {
        for (const Ref<TrafficLaneNode>& node : nodes) {
            DestroyImmediate(&node->GetGameObject());
        }
    }
}

std::filesystem::path WaypointBaker::SavedPath() {
    return FileStore::PersistentDataPath() / kFileName;
}

// Replaces the file's earlier content, but writes all of `records`, including those from a Bake
// called before. Closing the file flushes the buffered lines before the path is handed back.
std::filesystem::path WaypointBaker::Save() {
    Bake(false);
    const std::filesystem::path path = SavedPath();
    std::ofstream file(path, std::ios::trunc);
    for (const BakedWaypoint& record : records) {
        file << record.ToText() << '\n';
    }
    file.close();
    Log::Info("{} baked lane nodes written to {}", records.size(), path.string());
    return path;
}

bool WaypointBaker::OpenSaved() {
    std::ifstream file(SavedPath());
    return file.is_open();
}

// Works in two passes, because a record may link to one further on: first an object for each
// record, so that `nodes[i]` belongs to `network[i]`, then the links between them. The nodes are
// placed under the root, so destroying it takes them along.
Ref<WaypointBaker> WaypointBaker::LayOut(std::span<const WaypointNode> network) {
    GameObject& root = GameObject::Create("Lane Nodes");
    std::vector<Ref<TrafficLaneNode>> nodes;
    nodes.reserve(network.size());
    for (std::size_t i = 0; i < network.size(); ++i) {
        const WaypointNode& record = network[i];
        GameObject& object = GameObject::Create(fmt::format("Lane Node {}", i), &root.GetTransform());
        object.GetTransform().SetPosition(record.position);
        TrafficLaneNode& node = object.AddComponent<TrafficLaneNode>();
        node.kind = static_cast<std::int32_t>(record.kind);
        node.laneId = record.laneId;
        node.sourceValue = record.sourceValue;
        node.RefreshCache();
        nodes.emplace_back(&node);
    }
    // Turns a record's link into its node; a link out of range gives an empty reference. With 5
    // nodes, 4 is the last one, and both -1 and 5 come back empty.
    const auto at = [&nodes](std::int32_t link) {
        return link >= 0 && static_cast<std::size_t>(link) < nodes.size() ? nodes[static_cast<std::size_t>(link)]
                                                                          : Ref<TrafficLaneNode>{};
    };
    for (std::size_t i = 0; i < network.size(); ++i) {
        TrafficLaneNode& node = *nodes[i];
        for (const std::int32_t link : network[i].next) {
            node.AddNext(at(link));
        }
        for (const std::int32_t link : network[i].branches) {
            node.AddBranch(at(link));
        }
        node.preferredNext = at(network[i].preferredNext);
    }
    return &root.AddComponent<WaypointBaker>();
}

// MergeDuplicates and Bake search the whole scene and not just the new root, so lane nodes already
// loaded take part as well. Merging comes before saving, so that absorbed nodes get no line in the
// file.
WaypointBaker::TownBake WaypointBaker::BakeTownNetwork() {
    const Ref<WaypointBaker> baker = LayOut(WaypointNode::GetAllNodes());
    TownBake bake;
    bake.merged = MergeDuplicates(true);
    bake.file = baker->Save();
    // Read before the next line destroys the object whose baker holds the records.
    bake.baked = baker->records.size();
    DestroyImmediate(&baker->GetGameObject());
    return bake;
}

SITEWORK_COMPONENT(WaypointBaker);

} // namespace sitework
