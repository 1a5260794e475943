// A point of a lane as the scene authors it: its links, its speed limit, whether it can be entered, and its choice of
// successor, which it shares with the baked records.
#include "traffic/network/traffic_lane_node.h"

#include "engine_api/objects/transform.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/core/hierarchy_search.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/network/road_section.h"
#include "traffic/network/successor_choice.h"

#include <algorithm>
#include <numeric>

namespace sitework {

namespace {

// Answers whether authored lane nodes can be entered, keeps their links in order and turns a list
// of them into baked records. `IsPassable` judges one way on and sees through connectors.
// `LeadsToBlocked` searches ahead over the links and uses `IsPassable` for the branches.
// `ChoiceTraits` offers both to the shared templates that `ChooseNext` and `PickRandomBranch`
// call. The speed limit depends on an order of calls: `FindRoadSection`, then `RefreshCache`, then
// `GetSpeedLimit`, as `BakeLaneNodes` does for each node.
std::string GrandparentName(const Transform& transform) {
    const Ref<Transform> parent = transform.Parent();
    const Ref<Transform> grandparent = parent ? parent->Parent() : Ref<Transform>{};
    return grandparent ? std::string(grandparent->Name()) : std::string("(none)");
}

/// The connector's way on, in the order the passability test follows it: branches, the preferred, then `next`.
const TrafficLaneNode* ConnectorWayOn(const TrafficLaneNode& node) {
    // Only the first entry of a list is followed. If that entry is gone the result is null, and
    // the later links are not tried in its place; `IsPassable` looks at the lists again to tell
    // this from a connector without links.
    if (!node.branches.empty()) {
        return node.branches.front().Get();
    }
    if (node.preferredNext) {
        return node.preferredNext.Get();
    }
    if (!node.next.empty()) {
        return node.next.front().Get();
    }
    return nullptr;
}

bool Contains(const std::vector<Ref<TrafficLaneNode>>& list, const TrafficLaneNode* node) {
    return std::any_of(list.begin(), list.end(),
                       [node](const Ref<TrafficLaneNode>& entry) { return entry.Get() == node; });
}

// The add methods keep duplicates out, but a list filled from the scene may hold some; a second
// entry for the same node then stays.
bool RemoveFirst(std::vector<Ref<TrafficLaneNode>>& list, const TrafficLaneNode* node) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [node](const Ref<TrafficLaneNode>& entry) { return entry.Get() == node; });
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

/// The authoring nodes' side of the successor choice: a node may be entered when the ways on from it are not all
/// closed within the look-ahead, and a branch when it is passable.
struct TrafficLaneNode::ChoiceTraits {
    using Node = TrafficLaneNode;
    static constexpr bool kTakesOnlyFreeSuccessor = false;

    // Does no range check, so the position must be below the matching count. The result is null
    // for a link whose node is gone.
    static Node* At(const std::vector<Ref<TrafficLaneNode>>& list, int position) {
        return list[static_cast<std::size_t>(position)].Get();
    }
    static int NextCount(const Node& node) { return static_cast<int>(node.next.size()); }
    static Node* Next(const Node& node, int position) { return At(node.next, position); }
    static int BranchCount(const Node& node) { return static_cast<int>(node.branches.size()); }
    static Node* Branch(const Node& node, int position) { return At(node.branches, position); }
    static Node* Preferred(const Node& node) { return node.preferredNext.Get(); }
    static bool TakesPreferred(const Node& preferred, bool preferredFirst) {
        // The preferred node is taken early only if the caller asked for it and the way behind it
        // is not closed within 20 nodes.
        return preferredFirst && !LeadsToBlocked(&preferred, kLookAhead);
    }
    static bool IsFree(const Node& node) { return !LeadsToBlocked(&node, kLookAhead); }
    static bool IsFreeNear(const Node& node) { return !LeadsToBlocked(&node, kNearLookAhead); }
    // A null branch may be passed on: `IsPassable` logs it and answers false. `from` serves only
    // to name the road in that message.
    static bool IsOpenBranch(const Node& from, const Node* branch) { return from.IsPassable(branch); }
    static Node* RandomBranch(const Node& node) { return node.PickRandomBranch(); }
    static std::int32_t LaneId(const Node& node) { return node.laneId; }
    static bool IsOrdinaryKind(const Node& node) { return node.IsOrdinaryKind(); }
    static Vector3 Position(const Node& node) { return node.GetTransform().Position(); }
};

void TrafficLaneNode::DescribeFields(FieldTable<TrafficLaneNode>& fields) {
    fields.Inherit<ManagedBehaviour>();
    // `roadSection`, `hasRoadSection`, `blockedFlags`, `id` and `cachedPosition` are not listed:
    // the section and the cached values are worked out by `FindRoadSection` and `RefreshCache`.
    fields.Add("configValue", &TrafficLaneNode::configValue);
    fields.Add("sourceValue", &TrafficLaneNode::sourceValue);
    fields.Add("kind", &TrafficLaneNode::kind);
    fields.Add("configFlag", &TrafficLaneNode::configFlag);
    fields.Add("configReference", &TrafficLaneNode::configReference);
    fields.Add("configCount", &TrafficLaneNode::configCount);
    fields.Add("next", &TrafficLaneNode::next);
    fields.Add("preferredNext", &TrafficLaneNode::preferredNext);
    fields.Add("branches", &TrafficLaneNode::branches);
    fields.Add("configBits", &TrafficLaneNode::configBits);
    fields.Add("laneId", &TrafficLaneNode::laneId);
    fields.Add("configLink", &TrafficLaneNode::configLink);
}

void TrafficLaneNode::Init() {
    ManagedBehaviour::Init();
    RefreshCache();
}

void TrafficLaneNode::RefreshCache() {
    // `GetSpeedLimit` ignores the section until this flag is set, so this has to run again after
    // `roadSection` changes.
    hasRoadSection = static_cast<bool>(roadSection);
    cachedPosition = GetTransform().Position();
}

void TrafficLaneNode::FindRoadSection() {
    HierarchySearch::RegisterKind<RoadSection>(SearchKind::RoadSection);
    // If no ancestor has a section, the earlier `roadSection` stays as it was. `hasRoadSection` is
    // not touched here either way.
    if (const Ref<GameObject> found =
            HierarchySearch::FindInParents(&GetGameObject(), static_cast<int>(SearchKind::RoadSection))) {
        if (const Ref<RoadSection> section = found->GetComponent<RoadSection>()) {
            roadSection = section;
        }
    }
}

float TrafficLaneNode::GetSpeedLimit() const {
    if (hasRoadSection && roadSection) {
        // A speed of 0 or more on the section wins, so 0 is a real limit; a negative one means
        // that the section's speed class decides.
        return roadSection->speed >= 0 ? roadSection->speed : RoadSection::GetSpeedForClass(roadSection->speedClass);
    }
    const Ref<TrafficManager> traffic = TrafficManager::Instance();
    return traffic ? traffic->defaultSpeed : RoadSection::kDefaultSpeed;
}

void TrafficLaneNode::AddNext(Ref<TrafficLaneNode> node) {
    if (node && !Contains(next, node.Get())) {
        next.push_back(std::move(node));
    }
}

void TrafficLaneNode::AddBranch(Ref<TrafficLaneNode> node) {
    if (node && !Contains(branches, node.Get())) {
        branches.push_back(std::move(node));
    }
}

bool TrafficLaneNode::RemoveNext(const Ref<TrafficLaneNode>& node) {
    return RemoveFirst(next, node.Get());
}

bool TrafficLaneNode::RemoveBranch(const Ref<TrafficLaneNode>& node) {
    return RemoveFirst(branches, node.Get());
}

void TrafficLaneNode::RemoveMissingNext() {
    // Runs from the back, because an erase shifts only the entries behind it, which have been
    // looked at already. Going forward, the entry after each erased one would be skipped.
    for (std::size_t i = next.size(); i-- > 0;) {
        if (!next[i]) {
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool TrafficLaneNode::IsOrdinaryKind() const {
    return kind == static_cast<std::int32_t>(WaypointKind::Lane) ||
           kind == static_cast<std::int32_t>(WaypointKind::Road) ||
           kind == static_cast<std::int32_t>(WaypointKind::Approach);
}

bool TrafficLaneNode::IsPassable(const TrafficLaneNode* successor) const {
    const TrafficLaneNode* node = successor;
    while (true) {
        if (!node) {
            // Reached for a null argument and for a connector whose first link is gone. The
            // message names the grandparent of the node that was asked, not of the connector where
            // the chain broke.
            Log::Error(GetGameObject(), "A lane of {} leads to a node that is gone", GrandparentName(GetTransform()));
            return false;
        }
        if (!node->IsConnector()) {
            // Any set bit closes the node here, while `IsClosed` looks at bits 0 and 1 only. With
            // flags of 4 this answers false although `IsClosed` is false too.
            return node->blockedFlags == 0;
        }
        if (node->blockedFlags != 0) {
            return false;
        }
        const TrafficLaneNode* wayOn = ConnectorWayOn(*node);
        // Null with links present means that the followed link is gone; that case goes round the
        // loop once more and ends in the error above. Only a connector with no links at all is
        // reported here.
        if (!wayOn && node->branches.empty() && !node->preferredNext && node->next.empty()) {
            Log::Warning(node->GetGameObject(), "A connecting lane node leads nowhere");
            return false;
        }
        node = wayOn;
    }
}

bool TrafficLaneNode::LeadsToBlocked(const TrafficLaneNode* node, int depth) {
    // Running out of depth counts as open. With a depth of 1 only this node and its branches are
    // judged: its `preferredNext` gets depth 0 and answers false.
    if (depth <= 0 || !node) {
        return false;
    }
    if (node->IsClosed()) {
        return true;
    }
    // One passable branch is enough to keep the node open, whatever lies behind its other links.
    // The depth does not limit this test, as `IsPassable` follows a connector chain to its end.
    if (std::any_of(node->branches.begin(), node->branches.end(),
                    [node](const Ref<TrafficLaneNode>& branch) { return node->IsPassable(branch.Get()); })) {
        return false;
    }
    // When there is a preferred successor it alone decides, and `next` is not looked at.
    if (node->preferredNext) {
        return LeadsToBlocked(node->preferredNext.Get(), depth - 1);
    }
    // Needed before `all_of`, which is true for an empty list and would report a dead end as
    // blocked.
    if (node->next.empty()) {
        return false;
    }
    return std::all_of(node->next.begin(), node->next.end(), [depth](const Ref<TrafficLaneNode>& following) {
        // A gone link counts as a blocked way, so a list of nothing but gone links makes the node
        // blocked. One open successor makes the whole answer false.
        return !following || LeadsToBlocked(following.Get(), depth - 1);
    });
}

TrafficLaneNode* TrafficLaneNode::PickRandomBranch() const {
    return successor_choice::PickRandomBranch<ChoiceTraits>(*this);
}

TrafficLaneNode* TrafficLaneNode::ChooseNext(SuccessorChoice& vehicle, bool preferredFirst) const {
    return successor_choice::Choose<ChoiceTraits>(*this, vehicle, preferredFirst);
}

TrafficLaneNode* TrafficLaneNode::SkipConnectors(TrafficLaneNode* node) {
    while (node && node->IsConnector()) {
        // The order differs from `ConnectorWayOn`: here the preferred link comes first, then
        // `next`, then the branches. A connector with both a branch and a preferred link can
        // therefore lead to one node here and be judged by another in `IsPassable`.
        if (node->preferredNext) {
            node = node->preferredNext.Get();
        } else if (!node->next.empty()) {
            node = node->next.front().Get();
        } else if (!node->branches.empty()) {
            node = node->branches.front().Get();
        } else {
            Log::Warning(node->GetGameObject(), "A connecting lane node leads nowhere");
            return nullptr;
        }
    }
    return node;
}

void TrafficLaneNode::SetRenderersEnabled(Component& component, bool enabled) {
    if (const Ref<Renderer> own = component.GetComponent<Renderer>()) {
        own->SetEnabled(enabled);
    }
    const Transform& transform = component.GetTransform();
    // Goes one level down only; renderers on grandchildren keep their state.
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (const Ref<Renderer> renderer = transform.Child(i).GetComponent<Renderer>()) {
            renderer->SetEnabled(enabled);
        }
    }
}

std::vector<WaypointNode> BakeLaneNodes(std::span<const Ref<TrafficLaneNode>> nodes) {
    // Compares node identity in a linear search, so baking takes time in proportion to links times
    // nodes. A node that is not in the list gives `kNone`.
    const auto positionOf = [nodes](const TrafficLaneNode* node) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].Get() == node) {
                return static_cast<std::int32_t>(i);
            }
        }
        return static_cast<std::int32_t>(WaypointNode::kNone);
    };
    const auto positionsOf = [&positionOf](const std::vector<Ref<TrafficLaneNode>>& links) {
        std::vector<std::int32_t> positions;
        for (const Ref<TrafficLaneNode>& link : links) {
            // Gone links are left out, so a record's list can be shorter than the node's, and the
            // same position in both need not mean the same link.
            if (link) {
                positions.push_back(positionOf(link.Get()));
            }
        }
        return positions;
    };
    std::vector<WaypointNode> records;
    records.reserve(nodes.size());
    for (const Ref<TrafficLaneNode>& node : nodes) {
        WaypointNode record;
        // These two come before `GetSpeedLimit` below: the first finds the section, the second
        // sets the flag without which its speed would be ignored. Each entry of the list must
        // refer to a living node, as it is used without a test.
        node->FindRoadSection();
        node->RefreshCache();
        record.position = node->GetTransform().Position();
        record.laneId = node->laneId;
        record.kind = static_cast<WaypointKind>(node->kind);
        record.sourceValue = node->sourceValue;
        record.speed = node->GetSpeedLimit();
        record.preferredNext = node->preferredNext ? positionOf(node->preferredNext.Get()) : WaypointNode::kNone;
        record.next = positionsOf(node->next);
        record.branches = positionsOf(node->branches);
        records.push_back(std::move(record));
    }
    return records;
}

SITEWORK_COMPONENT(TrafficLaneNode);

} // namespace sitework
