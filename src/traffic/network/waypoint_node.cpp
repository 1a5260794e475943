// The road network that traffic drives: one record per point of a lane, linked to the points that may follow it by
// their numbers in one array, which is loaded once from the baked graph of the town.
#include "traffic/network/waypoint_node.h"

#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "traffic/network/successor_choice.h"
#include "traffic/network/waypoint_graph_asset.h"

#include <algorithm>
#include <optional>

namespace sitework {
namespace {

// Holds the road network in one shared array, loaded on first use, and serves both the choice of a
// way forward and the closing of roads backward from a node. Links are numbers that `At` turns
// into pointers into the array, so replacing, clearing or shortening the array ends the life of
// pointers and spans taken earlier. `ChooseNext` reads the `blocked` flags through `ChoiceTraits`.
// `BlockBackward` and `UnblockBackward` change those flags by moving a shared list of walkers
// against the links, so one walk must end before another begins.
struct NetworkState {
    // No value means not loaded yet; an empty vector means loaded without any nodes. The
    // difference keeps a missing network from being looked for, and warned about, on every call.
    std::optional<std::vector<WaypointNode>> nodes;
    std::vector<WaypointWalker> walkers;
};
EngineStatic<NetworkState> network;

void Number(std::vector<WaypointNode>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].index = static_cast<std::int32_t>(i);
    }
}

} // namespace

std::span<WaypointNode> WaypointNode::GetAllNodes() {
    if (!network->nodes) {
        std::vector<WaypointNode> nodes;
        if (const auto asset = Resources::Load<WaypointGraphAsset>(WaypointGraphAsset::kTownPath)) {
            // A copy, so that blocked flags and removed nodes do not change the loaded asset.
            nodes = asset->nodes;
        } else {
            Log::Warning("The town has no road network at {}: traffic has nowhere to drive",
                         WaypointGraphAsset::kTownPath);
        }
        Number(nodes);
        network->nodes = std::move(nodes);
    }
    return *network->nodes;
}

void WaypointNode::SetAllNodes(std::vector<WaypointNode> nodes) {
    Number(nodes);
    network->nodes = std::move(nodes);
}

void WaypointNode::ClearAllNodes() {
    // The next `GetAllNodes` loads the town's network again, which also drops nodes given to
    // `SetAllNodes`.
    network->nodes.reset();
}

WaypointNode* WaypointNode::At(std::int32_t number) {
    const std::span<WaypointNode> nodes = GetAllNodes();
    // Covers `kNone` as well as numbers past the end: with 5 nodes, 0 to 4 give a node and 5 gives
    // null.
    if (number < 0 || static_cast<std::size_t>(number) >= nodes.size()) {
        return nullptr;
    }
    return &nodes[static_cast<std::size_t>(number)];
}

WaypointNode* WaypointNode::GetLinked(int position, int selector) const {
    if (selector == 0) {
        return position >= 0 && position < NextCount() ? At(next[static_cast<std::size_t>(position)]) : nullptr;
    }
    if (selector == 1) {
        return position >= 0 && position < BranchCount() ? At(branches[static_cast<std::size_t>(position)]) : nullptr;
    }
    // Any selector other than 0 and 1 ends here, and `position` is then ignored.
    return preferredNext < 0 ? nullptr : At(preferredNext);
}

bool WaypointNode::IsOrdinaryKind() const {
    return kind == WaypointKind::Lane || kind == WaypointKind::Road || kind == WaypointKind::Approach;
}

int WaypointNode::GetIndex() {
    if (index < 0) {
        const std::span<WaypointNode> nodes = GetAllNodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Compares addresses, so only a record inside the shared array finds its number; an
            // unnumbered copy elsewhere keeps its negative index.
            if (&nodes[i] == this) {
                index = static_cast<std::int32_t>(i);
            }
        }
    }
    return index;
}

/// The baked records' side of the successor choice: a node may be entered when its own blocked flag is clear.
struct WaypointNode::ChoiceTraits {
    using Node = WaypointNode;
    static constexpr bool kTakesOnlyFreeSuccessor = true;

    static int NextCount(const Node& node) { return node.NextCount(); }
    static Node* Next(const Node& node, int position) { return node.GetLinked(position, 0); }
    static int BranchCount(const Node& node) { return node.BranchCount(); }
    static Node* Branch(const Node& node, int position) { return node.GetLinked(position, 1); }
    static Node* Preferred(const Node& node) { return node.GetPreferredNext(); }
    // Ignores the second argument: an unblocked preferred node is accepted whether or not the
    // caller put it first.
    static bool TakesPreferred(const Node& preferred, bool) { return !preferred.blocked; }
    static bool IsFree(const Node& node) { return !node.blocked; }
    // Same test as `IsFree`, as there is no look-ahead here: `BlockBackward` has already carried a
    // block back along the links into these flags.
    static bool IsFreeNear(const Node& node) { return !node.blocked; }
    // The null test comes first because `IsBlockedAhead` takes a reference. That call looks
    // through connectors, which the plain flag would not.
    static bool IsOpenBranch(const Node&, const Node* branch) { return branch && !IsBlockedAhead(*branch); }
    static Node* RandomBranch(const Node& node) { return node.RandomFreeBranch(); }
    static std::int32_t LaneId(const Node& node) { return node.laneId; }
    static bool IsOrdinaryKind(const Node& node) { return node.IsOrdinaryKind(); }
    static Vector3 Position(const Node& node) { return node.position; }
};

WaypointNode* WaypointNode::ChooseNext(SuccessorChoice& vehicle) const {
    return successor_choice::Choose<ChoiceTraits>(*this, vehicle, false);
}

WaypointNode* WaypointNode::RandomFreeBranch() const {
    return successor_choice::PickRandomBranch<ChoiceTraits>(*this);
}

bool WaypointNode::IsBlockedAhead(const WaypointNode& start) {
    const WaypointNode* node = &start;
    // A chain of connectors ends in another kind or a dead end; the step limit only guards against bad data.
    for (std::size_t steps = 0; steps <= GetAllNodes().size(); ++steps) {
        if (node->blocked) {
            return true;
        }
        if (!node->IsConnector()) {
            return false;
        }
        const WaypointNode* following = node->BranchCount() > 0    ? node->GetLinked(0, 1)
                                        : node->preferredNext >= 0 ? node->GetPreferredNext()
                                        : node->NextCount() > 0    ? node->GetLinked(0, 0)
                                                                   : nullptr;
        // A connector that leads nowhere counts as blocked, since a vehicle sent into it could not
        // go on.
        if (!following) {
            return true;
        }
        node = following;
    }
    // Reached when connectors form a ring. In a network of 10 nodes, two connectors that lead to
    // each other are visited for 11 rounds and then count as blocked.
    return true;
}

const std::vector<std::int32_t>& WaypointNode::GetIncomingLinks() {
    // The scan over the whole network runs once and its result is kept. An empty result cannot be
    // told from one not yet looked for, so a node without a way in is searched for, and logged, on
    // each call.
    if (incoming.empty()) {
        const int self = GetIndex();
        const std::span<WaypointNode> nodes = GetAllNodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const WaypointNode& other = nodes[i];
            const auto names = [self](const std::vector<std::int32_t>& links) {
                return std::find(links.begin(), links.end(), self) != links.end();
            };
            // The list holds links, not distinct nodes: a node that names this one both in `next`
            // and as its preferred successor appears twice.
            if (names(other.branches)) {
                incoming.push_back(static_cast<std::int32_t>(i));
            }
            if (names(other.next)) {
                incoming.push_back(static_cast<std::int32_t>(i));
            }
            if (other.preferredNext == self) {
                incoming.push_back(static_cast<std::int32_t>(i));
            }
        }
        if (incoming.empty()) {
            Log::Error("Node {} of the road network has no way in", self);
        }
    }
    return incoming;
}

void WaypointNode::BlockBackward(int steps) {
    // This node has to be blocked beforehand. Each walker starts on a node that links here and
    // stops at once if it finds a way on that is still open.
    WalkBackward(steps, true);
}

void WaypointNode::UnblockBackward(int steps) {
    WalkBackward(steps, false);
}

void WaypointNode::WalkBackward(int steps, bool block) {
    std::vector<WaypointWalker>& walkers = WaypointWalker::Walkers();
    walkers.clear();
    // The walk starts one link back, so this node's own flag is not what the first step changes.
    // On a chain 0, 1, 2, 3 with node 3 blocked, two blocking steps from 3 close 2 and then 1 and
    // leave 0 open.
    for (const std::int32_t link : GetIncomingLinks()) {
        walkers.emplace_back(link);
    }
    for (int step = 0; step < steps; ++step) {
        // Taken before the inner loop, because `StepBack` may append walkers; those wait for the
        // next step, so each step reaches one link further back.
        const std::size_t count = walkers.size();
        std::size_t i = 0;
        for (std::size_t seen = 0; seen < count && i < walkers.size(); ++seen) {
            if (walkers[i].IsStopped()) {
                walkers.erase(walkers.begin() + static_cast<std::ptrdiff_t>(i));
                // `i` stays, as the erase has moved the next walker into this place; `seen` still
                // counts the erased one. Of three walkers with the middle one stopped, the third
                // is handled at position 1.
                continue;
            }
            if (block) {
                walkers[i].BlockStep();
            } else {
                walkers[i].ReleaseStep();
            }
            walkers[i].StepBack();
            // Walkers are reached by position rather than by reference, since an append in
            // `StepBack` can move the whole vector.
            ++i;
        }
    }
}

void WaypointNode::RemoveNode(int n) {
    // The network must have been loaded or set before, as the optional is read without a test, and
    // `n` must be the number of an existing node.
    std::vector<WaypointNode>& nodes = *network->nodes;
    const auto renumber = [n](std::vector<std::int32_t>& links) {
        int remembered = -1;
        for (std::size_t j = 0; j < links.size(); ++j) {
            if (links[j] == n) {
                remembered = static_cast<int>(j);
            } else if (links[j] > n) {
                // The erase at the end moves the later nodes down one place, and their links have
                // to follow: with `n` = 2, a link to 5 becomes 4 and a link to 1 stays.
                --links[j];
            }
        }
        if (remembered >= 0) {
            links.erase(links.begin() + remembered);
        }
    };
    for (WaypointNode& node : nodes) {
        renumber(node.next);
        renumber(node.branches);
        if (node.preferredNext == n) {
            node.preferredNext = kNone;
        } else if (node.preferredNext > n) {
            --node.preferredNext;
        }
    }
    nodes.erase(nodes.begin() + n);
}

// Counts links, not nodes: a node that names `n` in `next` and as its preferred successor adds 2.
int WaypointNode::CountReferences(int n) {
    int count = 0;
    for (const WaypointNode& node : GetAllNodes()) {
        count += static_cast<int>(std::count(node.next.begin(), node.next.end(), n));
        count += static_cast<int>(std::count(node.branches.begin(), node.branches.end(), n));
        count += node.preferredNext == n ? 1 : 0;
    }
    return count;
}

// The number is not checked, so it has to be a valid position in the network. The walker keeps a
// pointer and must not outlive the array.
WaypointWalker::WaypointWalker(int nodeIndex)
    : node(&WaypointNode::GetAllNodes()[static_cast<std::size_t>(nodeIndex)]) {}

int WaypointWalker::NodeIndex() const {
    return node->GetIndex();
}

std::vector<WaypointWalker>& WaypointWalker::Walkers() {
    return network->walkers;
}

void WaypointWalker::BlockStep() {
    if (stopped) {
        return;
    }
    bool allBlocked = true;
    const auto check = [&](const WaypointNode* following) {
        // A missing link counts as blocked, so a node without any way on is closed too.
        allBlocked = allBlocked && (!following || following->blocked);
    };
    for (int i = 0; i < node->NextCount(); ++i) {
        check(node->GetLinked(i, 0));
    }
    for (int i = 0; i < node->BranchCount(); ++i) {
        check(node->GetLinked(i, 1));
    }
    check(node->GetPreferredNext());
    if (allBlocked) {
        node->blocked = true;
    } else {
        // One open way on is enough for vehicles to pass this node, so the block must not spread
        // further back from here.
        stopped = true;
    }
}

void WaypointWalker::ReleaseStep() {
    // Clears the flag without looking at the ways on and never stops the walker, so a release goes
    // on past forks where a block would have ended.
    node->blocked = false;
}

void WaypointWalker::StepBack() {
    if (stopped) {
        return;
    }
    const std::vector<std::int32_t> incoming = node->GetIncomingLinks();
    if (incoming.empty()) {
        // A node that nothing leads into ends the walk here.
        stopped = true;
        return;
    }
    // With a single way in the same walker moves on, and no search through the other walkers is
    // needed.
    if (incoming.size() == 1) {
        node = &WaypointNode::GetAllNodes()[static_cast<std::size_t>(incoming.front())];
        ++steps;
        return;
    }
    // Where several links meet, this walker ends and each way in gets its own, unless one already
    // stands there.
    stopped = true;
    std::vector<WaypointWalker>& walkers = Walkers();
    std::vector<WaypointWalker> started;
    for (const std::int32_t link : incoming) {
        const auto existing = std::find_if(walkers.begin(), walkers.end(),
                                           [link](const WaypointWalker& walker) { return walker.NodeIndex() == link; });
        if (existing != walkers.end()) {
            // That walker stopped because a way on was still open. The way it is reached from now
            // may have been the last one, so it gets another try.
            if (existing->stopped && !existing->node->blocked) {
                existing->stopped = false;
            }
        } else {
            started.emplace_back(link);
        }
    }
    // `this` lives in the list: it grows only once nothing here touches it again.
    walkers.insert(walkers.end(), started.begin(), started.end());
}

} // namespace sitework
