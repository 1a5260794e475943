/// The road network that traffic drives: one record per point of a lane, linked to the points that may follow it by
/// their numbers in one array, which is loaded once from the baked graph of the town.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/physics/layer_mask.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sitework {

/// What a point of the network is. Look-aheads pass through connectors.
enum class WaypointKind : std::int32_t {
    Lane = 1,
    Road = 2,
    Approach = 3,
    Connector = 5,
};

/// What the successor choice asks of the vehicle that stands on a node, and the turn it reports back.
struct SuccessorChoice {
    float branchProbability = 0.2f;
    bool laneChangeAllowed = false;
    float laneChangeProbability = 0;
    Vector3 position;
    Vector3 right = Vector3::Right();
    Vector3 up = Vector3::Up();
    Vector3 forward = Vector3::Forward();
    /// The layers whose colliders stop a lane change.
    LayerMask clearanceLayers;
    bool turnLeft = false;
    bool turnRight = false;
};

class WaypointNode {
public:
    static constexpr int kNone = -1;

    // What the cars on the node read in each of their steps first, together.
    Vector3 position;
    bool blocked = false;
    WaypointKind kind = WaypointKind::Road;
    /// Target speed on this node (m/s).
    float speed = 0;
    std::int32_t laneId = 0;
    std::int32_t index = kNone;
    /// The traffic area, 0 none or 1 to 4.
    std::int32_t sourceValue = 0;
    std::int32_t preferredNext = kNone;
    std::vector<std::int32_t> next;
    std::vector<std::int32_t> branches;
    std::vector<std::int32_t> incoming;

    /// The node array, loaded from the baked graph on first use.
    static std::span<WaypointNode> GetAllNodes();
    /// Puts `nodes` in place of the array and numbers them: for the tests, and for the loading itself.
    static void SetAllNodes(std::vector<WaypointNode> nodes);
    /// Forgets the array; the next `GetAllNodes` loads it again.
    static void ClearAllNodes();

    /// Selector 0 `next`, 1 `branches`, any other the preferred successor (the position is then ignored).
    WaypointNode* GetLinked(int position, int selector) const;
    WaypointNode* GetPreferredNext() const { return GetLinked(0, 2); }
    int NextCount() const { return static_cast<int>(next.size()); }
    int BranchCount() const { return static_cast<int>(branches.size()); }
    bool IsOrdinaryKind() const;
    bool IsConnector() const { return kind == WaypointKind::Connector; }
    bool IsBlocked() const { return blocked; }
    int GetIndex();

    /// The node the vehicle drives to next, or none.
    WaypointNode* ChooseNext(SuccessorChoice& vehicle) const;
    WaypointNode* RandomFreeBranch() const;
    /// Whether entering `node` leads into a blocked node or a dead end.
    static bool IsBlockedAhead(const WaypointNode& node);
    const std::vector<std::int32_t>& GetIncomingLinks();
    void BlockBackward(int steps);
    void UnblockBackward(int steps);

    /// Removes node `n` and renumbers the links that name later nodes.
    static void RemoveNode(int n);
    static int CountReferences(int n);

private:
    struct ChoiceTraits;
    static WaypointNode* At(std::int32_t number);
    void WalkBackward(int steps, bool block);
};

/// One walker of a walk against the direction of the network, from a node to the nodes that lead into it, which
/// blocks or releases the nodes it passes.
class WaypointWalker {
public:
    explicit WaypointWalker(int nodeIndex);

    int NodeIndex() const;
    bool IsStopped() const { return stopped; }
    int Steps() const { return steps; }

    /// Blocks the node when every way out of it is blocked; otherwise the walker stops.
    void BlockStep();
    void ReleaseStep();
    /// Moves to the single node that leads here; at a fork the walker stops and new walkers start on each branch.
    void StepBack();

    /// The walkers of the walk under way.
    static std::vector<WaypointWalker>& Walkers();

private:
    WaypointNode* node;
    int steps = 1;
    bool stopped = false;
};

} // namespace sitework
