/// The road network's level-building tool: merges the lane nodes of the loaded scene that were placed twice, turns
/// every lane node into a plain record (`BakedWaypoint`), can remove the authored objects afterwards, and writes the
/// records to a text file in the player's data folder. It works in a running game: objects go at once.
///
/// A node is merged away when it lies within a metre of a node whose road connector point has both of its flags off
/// (a lane end that is neither enabled nor connectable: a point placed over another). Connectors are never merged.
///
///     const WaypointBaker::MergeResult merged = WaypointBaker::MergeDuplicates(true);
///     baker.Save();
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class TrafficLaneNode;
class WaypointNode;

/// One lane node as plain data. Links are the positions of the linked nodes among the baked ones (-1: not among them).
struct BakedWaypoint {
    Vector3 pose;
    std::int32_t laneId = 0;
    std::vector<std::int32_t> firstLinks;
    /// The preferred successor's position, or the default when there is none.
    Vector3 sidePose = kNoSidePose;
    std::vector<std::int32_t> secondLinks;
    bool flag = false;
    bool baked = true;
    bool markerFlagA = false;
    bool markerFlagB = false;

    static constexpr Vector3 kNoSidePose{0.0f, 0.0f, 0.0f};

    /// One line of the saved file.
    std::string ToText() const;
    bool operator==(const BakedWaypoint&) const = default;
};

class WaypointBaker final : public ManagedBehaviour {
public:
    /// Nodes closer than this to a marked one are the same node placed twice.
    static constexpr float kMergeDistance = 1.0f;
    static constexpr std::string_view kFileName = "baked_waypoints.txt";

    std::vector<BakedWaypoint> records;

    static void DescribeFields(FieldTable<WaypointBaker>& fields);

    struct MergeResult {
        int found = 0;
        /// Merged away with apply; found as duplicates without.
        int duplicates = 0;
    };
    /// With `apply` the marked node takes over each duplicate's links and flag, and the duplicates' objects go; a
    /// node merged away takes nothing over itself.
    static MergeResult MergeDuplicates(bool apply);
    /// Appends a record for every lane node of the scene, in scene order; with `destroyObjects` the nodes' objects go.
    void Bake(bool destroyObjects);
    /// Bakes without destroying and writes every record to the file. Returns its path.
    std::filesystem::path Save();
    static std::filesystem::path SavedPath();
    /// Opens the saved file, when there is one, and closes it again; whether there was one.
    static bool OpenSaved();

    /// Lays the records of a road network out as lane-node objects, one a record with its links, under a new root
    /// that carries the baker: the authoring form of a network that was baked from a plan, for the tool to work on.
    static Ref<WaypointBaker> LayOut(std::span<const WaypointNode> network);

    /// What the developer menu's bake of the town's lanes did.
    struct TownBake {
        MergeResult merged;
        std::size_t baked = 0;
        std::filesystem::path file;
    };
    /// The town's road network laid out, merged, baked and saved, and the laid-out objects gone again.
    static TownBake BakeTownNetwork();
};

} // namespace sitework
