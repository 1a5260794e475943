/// A point of a lane as the scene authors it: one object per point under the road objects, each linked to the nodes
/// that may follow it. The baked records that traffic drives (`WaypointNode`) are made from these: their position,
/// their links as list positions, lane id, kind, area and speed limit (`BakeLaneNodes`). Road pieces put together at
/// run time link and unlink their nodes (`RoadConnector`). A node answers for itself whether it can be entered, and
/// chooses its successor as the baked records do, with look-aheads over the links in place of their blocked flags.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/guid.h"
#include "foundation/core/managed_behaviour.h"
#include "traffic/network/waypoint_node.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sitework {

class Component;
class RoadSection;

class TrafficLaneNode final : public ManagedBehaviour {
public:
    /// How far ahead the choice looks for a block before it takes a successor, and in its last fallback.
    static constexpr int kLookAhead = 20;
    static constexpr int kNearLookAhead = 10;
    /// Bits of `blockedFlags` that close the node.
    static constexpr std::uint8_t kClosedBits = 0b11;

    /// Stored with the node and read by none of its operations.
    std::int32_t configValue = -1;
    /// The traffic area, 0 none or 1 to 4; copied into the baked record.
    std::int32_t sourceValue = 0;
    /// 1, 2 and 3 ordinary lane nodes, 5 a connector that the look-aheads pass through.
    std::int32_t kind = static_cast<std::int32_t>(WaypointKind::Road);
    bool configFlag = true;
    Ref<GameObject> configReference;
    std::int32_t configCount = 1;
    /// The continuation of this lane and the nodes of the neighbouring lanes at the same place.
    std::vector<Ref<TrafficLaneNode>> next;
    Ref<TrafficLaneNode> preferredNext;
    /// Turn-offs.
    std::vector<Ref<TrafficLaneNode>> branches;
    std::int32_t configBits = 0;
    /// A successor with the same id continues the same lane.
    std::int32_t laneId = 0;
    Ref<GameObject> configLink;
    Ref<RoadSection> roadSection;
    bool hasRoadSection = false;
    /// Bits 0 and 1 close the node; set by the traffic's blocks.
    std::uint8_t blockedFlags = 0;
    Guid id = Guid::NewGuid();
    Vector3 cachedPosition;

    static void DescribeFields(FieldTable<TrafficLaneNode>& fields);

    void Init() override;
    void RefreshCache();
    /// The road section on the node's nearest ancestor that is one.
    void FindRoadSection();
    /// The section's speed, else the traffic's default (m/s).
    float GetSpeedLimit() const;

    /// Appends unless missing or already there.
    void AddNext(Ref<TrafficLaneNode> node);
    void AddBranch(Ref<TrafficLaneNode> node);
    /// Removes the first occurrence; whether there was one.
    bool RemoveNext(const Ref<TrafficLaneNode>& node);
    bool RemoveBranch(const Ref<TrafficLaneNode>& node);
    /// Drops the links to nodes that are gone.
    void RemoveMissingNext();

    bool IsOrdinaryKind() const;
    bool HasKind3() const { return kind == 3; }
    bool IsConnector() const { return kind == static_cast<std::int32_t>(WaypointKind::Connector); }
    bool IsClosed() const { return (blockedFlags & kClosedBits) != 0; }

    /// Whether the successor can be entered: a connector by the node its chain leads to. A missing one cannot.
    bool IsPassable(const TrafficLaneNode* successor) const;
    /// Whether every way on from the successor runs into closed nodes within the depth; a dead end does not.
    static bool LeadsToBlocked(const TrafficLaneNode* successor, int depth);
    /// A passable branch drawn at random, each tried once; none when none is.
    TrafficLaneNode* PickRandomBranch() const;
    /// The node to drive to next, or none. With `preferredFirst` an open preferred successor comes first.
    TrafficLaneNode* ChooseNext(SuccessorChoice& vehicle, bool preferredFirst) const;
    /// The first node of the chain from `node` that is not a connector; none at a connector without a way on.
    static TrafficLaneNode* SkipConnectors(TrafficLaneNode* node);
    /// Switches the component's own renderer and those of its object's direct children.
    static void SetRenderersEnabled(Component& component, bool enabled);

private:
    struct ChoiceTraits;
};

/// The baked records of the lane nodes: one each, in the list's order, links as positions in the list. Runs each
/// node's road-section search for its speed limit.
std::vector<WaypointNode> BakeLaneNodes(std::span<const Ref<TrafficLaneNode>> nodes);

} // namespace sitework
