/*
 * Builds small lane graphs out of game objects and checks how nodes link, look ahead for closed
 * roads, choose a successor and bake into records that refer to each other by index. The connector
 * tests then check how road pieces join their lanes by distance. Nodes are laid along the x axis,
 * so gaps and link counts can be read off the x values. Linking between pieces happens in the
 * frames that follow, not in the call that creates them, so those tests run frames before they
 * look.
 */
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"
#include "traffic/network/road_connector.h"
#include "traffic/network/road_section.h"
#include "traffic/network/traffic_lane_node.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class TrafficLaneNodeTest : public test::EngineTest {
protected:
    // The y and z values stay zero, so the distance between two nodes is the difference of their x
    // values.
    TrafficLaneNode& Node(float x, int lane = 1, WaypointKind kind = WaypointKind::Road) {
        TrafficLaneNode& node = GameObject::Create(fmt::format("Node {}", x)).AddComponent<TrafficLaneNode>();
        node.GetTransform().SetPosition({x, 0, 0});
        node.laneId = lane;
        // The component holds its kind as a plain 32-bit integer, hence the cast; the baked record
        // is compared with the enum directly.
        node.kind = static_cast<std::int32_t>(kind);
        return node;
    }
    /// A straight lane of `count` nodes from `first`, each to the next.
    std::vector<TrafficLaneNode*> Lane(float first, int count) {
        std::vector<TrafficLaneNode*> lane;
        for (int i = 0; i < count; ++i) {
            lane.push_back(&Node(first + static_cast<float>(i)));
            // The link is made from the previous node once its successor exists, so the last node
            // stays a dead end: Lane(0, 4) gives 0 to 1 to 2 to 3.
            if (i > 0) {
                lane[static_cast<std::size_t>(i - 1)]->AddNext(lane.back());
            }
        }
        return lane;
    }
};

TEST_F(TrafficLaneNodeTest, LinksAreAddedOnceRemovedByFirstOccurrenceAndMissingOnesDropped) {
    TrafficLaneNode& a = Node(0);
    TrafficLaneNode& b = Node(1);
    TrafficLaneNode& c = Node(2);
    a.AddNext(&b);
    a.AddNext(&b);
    a.AddNext({});
    a.AddNext(&c);
    a.AddBranch(&c);
    // Four calls leave two entries: the repeated b and the empty reference add nothing.
    EXPECT_EQ(a.next.size(), 2u);
    // Branches are kept apart from next: c goes out of the branches once and still stands among
    // the successors at the end.
    EXPECT_TRUE(a.RemoveBranch(&c));
    EXPECT_FALSE(a.RemoveBranch(&c));
    // Destroyed at once, b leaves an entry in a's list that points at nothing until
    // RemoveMissingNext clears it.
    DestroyImmediate(&b.GetGameObject());
    a.RemoveMissingNext();
    ASSERT_EQ(a.next.size(), 1u);
    EXPECT_EQ(a.next[0].Get(), &c);
}

TEST_F(TrafficLaneNodeTest, ALookAheadCountsClosedNodesButNotDeadEndsAndConnectorsPassThrough) {
    const std::vector<TrafficLaneNode*> lane = Lane(0, 4);
    EXPECT_FALSE(TrafficLaneNode::LeadsToBlocked(lane[1], 20)) << "the dead end two steps on is not a block";
    lane[3]->blockedFlags = 1;
    EXPECT_TRUE(TrafficLaneNode::LeadsToBlocked(lane[1], 20));
    // Node 3 lies two links beyond node 1, and a depth of 2 still does not reach it: a depth equal
    // to the number of links falls short.
    EXPECT_FALSE(TrafficLaneNode::LeadsToBlocked(lane[1], 2)) << "the block lies beyond the depth";
    TrafficLaneNode& side = Node(10);
    // The new node is a dead end itself and counts as a way on all the same, although node 3 stays
    // closed.
    lane[2]->AddNext(&side);
    EXPECT_FALSE(TrafficLaneNode::LeadsToBlocked(lane[1], 20)) << "one way on is open";

    // A connector is passable when the node its chain leads to is; one that leads nowhere warns and is not.
    TrafficLaneNode& connector = Node(20, 1, WaypointKind::Connector);
    TrafficLaneNode& beyond = Node(21);
    connector.AddNext(&beyond);
    EXPECT_TRUE(lane[0]->IsPassable(&connector));
    // The value 2 closes a node just as 1 did above. The connector is untouched; its answer
    // changes with the node behind it.
    beyond.blockedFlags = 2;
    EXPECT_FALSE(lane[0]->IsPassable(&connector));
    connector.next.clear();
    EXPECT_FALSE(lane[0]->IsPassable(&connector));
    // Exactly one warning in the whole test so far: the passable and the closed chain gave none.
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_FALSE(lane[0]->IsPassable(nullptr));
    EXPECT_EQ(TakeErrors().size(), 1u) << "a missing node is an error";

    EXPECT_EQ(TrafficLaneNode::SkipConnectors(lane[0]), lane[0]);
    // The connector's next list was emptied above, so preferredNext alone leads on from it.
    connector.preferredNext = lane[2];
    EXPECT_EQ(TrafficLaneNode::SkipConnectors(&connector), lane[2]);
}

TEST_F(TrafficLaneNodeTest, TheChoiceFollowsTheLaneAndFallsBackToAnOpenPreferredSuccessor) {
    // A fixed seed makes the random draws the same in each run.
    Random::Seed(5);
    TrafficLaneNode& from = Node(0);
    TrafficLaneNode& same = Node(1);
    TrafficLaneNode& other = Node(2, 2);
    TrafficLaneNode& preferred = Node(3, 3);
    from.AddNext(&same);
    from.AddNext(&other);
    SuccessorChoice choice;
    // With both probabilities at 0 neither a branch nor a lane change can be drawn, so the ten
    // rounds must all give the successor on lane 1, the lane of the starting node.
    choice.branchProbability = 0;
    choice.laneChangeAllowed = true;
    choice.laneChangeProbability = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(from.ChooseNext(choice, false), &same);
        EXPECT_FALSE(choice.turnLeft || choice.turnRight) << "no lane change is tried at probability 0";
    }
    same.blockedFlags = 1;
    EXPECT_EQ(from.ChooseNext(choice, false), &other) << "the last fallback: the first open successor";

    TrafficLaneNode& alone = Node(5);
    // Only preferredNext leads on from this node, and it lies on another lane. Both values of the
    // second argument must end at it, and once it is closed the answer is null, not a closed node.
    alone.preferredNext = &preferred;
    EXPECT_EQ(alone.ChooseNext(choice, false), &preferred) << "reached by the fallback with the flag clear";
    EXPECT_EQ(alone.ChooseNext(choice, true), &preferred);
    preferred.blockedFlags = 1;
    EXPECT_EQ(alone.ChooseNext(choice, true), nullptr);
    EXPECT_EQ(Node(9).ChooseNext(choice, true), nullptr) << "a dead end";
}

TEST_F(TrafficLaneNodeTest, ARandomBranchTriesEachBranchOnce) {
    Random::Seed(2);
    TrafficLaneNode& from = Node(0);
    std::vector<TrafficLaneNode*> branches;
    for (int i = 0; i < 4; ++i) {
        branches.push_back(&Node(static_cast<float>(10 + i)));
        branches.back()->blockedFlags = 1;
        from.AddBranch(branches.back());
    }
    // With all four branches closed the search has to end with null and not go on drawing.
    EXPECT_EQ(from.PickRandomBranch(), nullptr);
    branches[2]->blockedFlags = 0;
    // One random draw would miss the open branch three times in four; ten hits in a row show that
    // closed ones are passed over until it is found.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(from.PickRandomBranch(), branches[2]);
    }
}

TEST_F(TrafficLaneNodeTest, TheSpeedLimitComesFromTheRoadSectionAboveAndTheBakedRecordsLinkByPosition) {
    GameObject& road = GameObject::Create("Road");
    RoadSection& section = road.AddComponent<RoadSection>();
    section.speedClass = 2;
    section.speed = RoadSection::GetSpeedForClass(2);
    TrafficLaneNode& a = Node(0);
    // The speed limit is looked up through the parents: a finds the section on the road, while b
    // and c have no parent and get the default.
    a.GetTransform().SetParent(&road.GetTransform());
    TrafficLaneNode& b = Node(1, 4, WaypointKind::Approach);
    TrafficLaneNode& c = Node(2);
    a.AddNext(&b);
    a.AddBranch(&c);
    a.preferredNext = &c;
    a.sourceValue = 3;
    // The order here fixes the record indices: a is 0, b is 1, c is 2. The links below are checked
    // as those numbers.
    const std::vector<Ref<TrafficLaneNode>> nodes{&a, &b, &c};
    const std::vector<WaypointNode> records = BakeLaneNodes(nodes);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].next, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(records[0].branches, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(records[0].preferredNext, 2);
    EXPECT_EQ(records[0].sourceValue, 3);
    EXPECT_FLOAT_EQ(records[0].speed, RoadSection::GetSpeedForClass(2));
    EXPECT_FLOAT_EQ(records[1].speed, RoadSection::kDefaultSpeed) << "no section above: the traffic's default";
    EXPECT_EQ(records[1].kind, WaypointKind::Approach);
    EXPECT_EQ(records[1].laneId, 4);
    EXPECT_EQ(records[2].position, (Vector3{2, 0, 0}));
}

class RoadConnectorTest : public TrafficLaneNodeTest {
protected:
    /// A piece with one lane from an entry at `entryX` to an exit at `exitX`.
    RoadConnector& Piece(float entryX, float exitX) {
        GameObject& piece = GameObject::Create("Piece");
        RoadConnector& connector = piece.AddComponent<RoadConnector>();
        for (const auto& [x, list] :
             {std::pair(entryX, &connector.entryPoints), std::pair(exitX, &connector.exitPoints)}) {
            TrafficLaneNode& node = Node(x);
            // Hung under the piece, the nodes go when the piece's object is destroyed, which the
            // unlinking test relies on.
            node.GetTransform().SetParent(&piece.GetTransform());
            list->emplace_back(&node.GetGameObject().AddComponent<RoadConnectorPoint>());
        }
        return connector;
    }
    // Both helpers take the first point of the list, which is enough for the one lane that Piece
    // builds.
    static TrafficLaneNode& Exit(RoadConnector& piece) { return *piece.exitPoints[0]->GetLaneNode(); }
    static TrafficLaneNode& Entry(RoadConnector& piece) { return *piece.entryPoints[0]->GetLaneNode(); }
};

TEST_F(RoadConnectorTest, PiecesLinkWithinTheRadiusWhicheverComesFirstAndUnlinkOnlyTheirOwn) {
    RoadConnector& first = Piece(0, 10);
    RunFrames(2);
    EXPECT_FALSE(first.IsConnected()) << "no registry yet";
    GameObject::Create("Registry").AddComponent<RoadConnectorRegistry>();
    // The entry at 10.99 is 0.99 from the first exit at 10, just inside the radius. The next
    // piece's entry at 21 is 1.0 from the exit at 20, just outside.
    RoadConnector& near = Piece(10.99f, 20);
    RoadConnector& far = Piece(21, 30);
    RunFrames(3);
    ASSERT_TRUE(first.IsConnected()) << "linked in the first frame with a registry";
    ASSERT_TRUE(near.IsConnected());
    EXPECT_EQ(Exit(first).next.size(), 1u);
    EXPECT_EQ(Exit(first).next[0].Get(), &Entry(near));
    EXPECT_TRUE(Exit(near).next.empty()) << "exactly 1.0 apart does not link";

    RoadConnector& middle = Piece(20.5f, 30.5f);
    RunFrames(2);
    EXPECT_EQ(Exit(near).next.size(), 1u);
    Destroy(&middle.GetGameObject());
    // Destroy is carried out later in the frame, so one must pass before the links are looked at.
    RunFrames(1);
    EXPECT_TRUE(Exit(near).next.empty()) << "the piece took its links away";
    EXPECT_EQ(Exit(first).next.size(), 1u) << "the others' links stay";
    // The entries of first, near and far. The one of near is counted though it is linked, so
    // linking does not take an entry off the list.
    EXPECT_EQ(RoadConnectorRegistry::Instance()->openEntries.size(), 3u);
    (void)far;
}

TEST_F(RoadConnectorTest, ANonConnectableEntryIsNotRegisteredYetExitsNearItStillLink) {
    GameObject::Create("Registry").AddComponent<RoadConnectorRegistry>();
    RunFrames(2);
    RoadConnector& first = Piece(0, 10);
    RunFrames(1);
    RoadConnector& second = Piece(10.5f, 20);
    // Cleared before the piece has had a frame, so it is already off when registration would take
    // place.
    second.entryPoints[0]->connectable = false;
    RunFrames(2);
    // Only the first piece's entry is listed, yet its exit links across the gap of 0.5: the flag
    // governs the listing, not the link.
    EXPECT_EQ(RoadConnectorRegistry::Instance()->openEntries.size(), 1u);
    EXPECT_EQ(Exit(first).next.size(), 1u);
}

} // namespace
} // namespace sitework
