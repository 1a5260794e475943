/*
 * Builds small road graphs by hand and checks how the next node is chosen, how a block is seen
 * ahead and spread backward, and how links are renumbered. A link is an index into one static node
 * list, so a node's place in the SetAllNodes braces is its number. Each test installs its own
 * list, and the fixture's destructor empties it so that no graph leaks into the next test.
 */
#include "engine_api/math/random.h"
#include "traffic/network/waypoint_node.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

WaypointNode Node(float x, std::vector<std::int32_t> next, std::vector<std::int32_t> branches = {}, int lane = 1,
                  WaypointKind kind = WaypointKind::Road) {
    WaypointNode node;
    node.position = {x, 0, 0};
    node.next = std::move(next);
    node.branches = std::move(branches);
    node.laneId = lane;
    node.kind = kind;
    return node;
}

class WaypointNodeTest : public testing::Test {
protected:
    ~WaypointNodeTest() override { WaypointNode::ClearAllNodes(); }
    // Looks the node up afresh on each call, so after a removal the same number means whichever
    // node has moved into that slot.
    WaypointNode& At(int i) { return WaypointNode::GetAllNodes()[static_cast<std::size_t>(i)]; }
};

TEST_F(WaypointNodeTest, TheChoiceTakesThePreferredTheOnlyFreeOrTheSameLane) {
    Random::Seed(3);
    // 0 -> 1 (same lane), branch 2; 3 prefers 4.
    WaypointNode::SetAllNodes({Node(0, {1}, {2}), Node(1, {}), Node(2, {}, {}, 7), Node(3, {1}), Node(4, {})});
    At(3).preferredNext = 4;
    SuccessorChoice choice;
    // At zero probability the branch to lane 7 must not be drawn, and twenty rounds give a stray
    // draw the chance to show.
    choice.branchProbability = 0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(At(0).ChooseNext(choice), &At(1));
        EXPECT_EQ(At(3).ChooseNext(choice), &At(4));
    }
    At(1).blocked = true;
    EXPECT_EQ(At(0).ChooseNext(choice), &At(2)); // the only free one, with no draw
    At(2).blocked = true;
    EXPECT_EQ(At(0).ChooseNext(choice), nullptr);
    EXPECT_EQ(At(1).ChooseNext(choice), nullptr); // a dead end
    EXPECT_FALSE(choice.turnLeft || choice.turnRight);
}

TEST_F(WaypointNodeTest, AConnectorChainIsBlockedAheadWhenItEndsOrMeetsABlock) {
    // 0 (connector) -> 1 (connector) -> 2 (road); 3 (connector) leads nowhere.
    WaypointNode::SetAllNodes({Node(0, {1}, {}, 1, WaypointKind::Connector),
                               Node(1, {2}, {}, 1, WaypointKind::Connector), Node(2, {}),
                               Node(3, {}, {}, 1, WaypointKind::Connector)});
    EXPECT_FALSE(WaypointNode::IsBlockedAhead(At(0)));
    // Node 3 carries no blocked flag; having no successor is enough for a connector.
    EXPECT_TRUE(WaypointNode::IsBlockedAhead(At(3)));
    At(2).blocked = true;
    EXPECT_TRUE(WaypointNode::IsBlockedAhead(At(0)));
}

TEST_F(WaypointNodeTest, ABlockSpreadsBackUntilAWayOutIsFreeAndStopsWhereNothingLeadsIn) {
    // 0 -> 1 -> 2 -> 3, and 1 also -> 4. Nothing leads into 0.
    WaypointNode::SetAllNodes({Node(0, {1}), Node(1, {2, 4}), Node(2, {3}), Node(3, {}), Node(4, {})});
    At(3).blocked = true;
    At(3).BlockBackward(20);
    // The walk goes from 3 to 2, whose only way out is 3, and then stops at 1, which can still
    // leave through 4.
    EXPECT_TRUE(At(2).blocked);
    EXPECT_FALSE(At(1).blocked); // 4 is still open
    At(4).blocked = true;
    At(4).BlockBackward(20);
    EXPECT_TRUE(At(1).blocked);
    // The walk reached 0, which has no way in: it ends there instead of reading past the list.
    EXPECT_TRUE(At(0).blocked);
    At(3).UnblockBackward(20);
    EXPECT_FALSE(At(2).blocked);
}

TEST_F(WaypointNodeTest, RemovingANodeRenumbersTheLinksBeyondIt) {
    WaypointNode::SetAllNodes({Node(0, {1, 2}), Node(1, {2}), Node(2, {0})});
    At(0).preferredNext = 1;
    EXPECT_EQ(WaypointNode::CountReferences(2), 2);
    WaypointNode::RemoveNode(1);
    // Node 0 held {1, 2}: the link to the removed 1 goes and 2 becomes 1. The preference for 1
    // must be cleared, or it would now mean the node that slid into that slot.
    EXPECT_EQ(At(0).next, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(At(0).preferredNext, WaypointNode::kNone);
    EXPECT_EQ(At(1).next, (std::vector<std::int32_t>{0}));
}

} // namespace
} // namespace sitework::test
