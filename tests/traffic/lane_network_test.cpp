#include "traffic/network/lane_network_builder.h"
#include "traffic/network/waypoint_graph_asset.h"
#include "traffic/network/waypoint_node.h"

#include <gtest/gtest.h>

#include <set>

namespace sitework::test {
namespace {

float Level(float, float) {
    return 32;
}

/// Two streets that cross, each ending at the edge where its lanes turn round; one crossing has lights or not.
LaneNetwork Plus(bool signalled) {
    LaneNetworkPlan plan;
    plan.roads = {{{-100, 0}, {100, 0}, 10, 1, 1}, {{0, -100}, {0, 100}, 10, 1, 1}};
    if (signalled) {
        plan.signals = {{{0, 0}}};
    }
    return BuildLaneNetwork(plan, Level);
}

TEST(LaneNetworkTest, EveryPointLeadsOnAndIsLedInto) {
    const LaneNetwork network = Plus(false);
    std::vector<int> incoming(network.nodes.size(), 0);
    for (std::size_t i = 0; i < network.nodes.size(); ++i) {
        const WaypointNode& node = network.nodes[i];
        EXPECT_FALSE(node.next.empty() && node.branches.empty()) << "node " << i << " is a dead end";
        for (const int link : node.next) {
            ++incoming[static_cast<std::size_t>(link)];
            // Lane points are a road's spacing apart at most; curves closer.
            EXPECT_LT((network.nodes[static_cast<std::size_t>(link)].position - node.position).Magnitude(), 12.5f);
        }
        for (const int link : node.branches) {
            ++incoming[static_cast<std::size_t>(link)];
        }
        EXPECT_FLOAT_EQ(node.position.y, 32.12f);
    }
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        EXPECT_GT(incoming[i], 0) << "nothing leads into node " << i;
    }
}

TEST(LaneNetworkTest, LanesKeepToTheRightAndGoStraightOnAsTheSameLane) {
    const LaneNetwork network = Plus(false);
    // The eastbound lane of the first street lies south of its centre line (right of +x), the westbound north.
    std::set<int> eastbound;
    for (const WaypointNode& node : network.nodes) {
        if (node.kind != WaypointKind::Connector && std::abs(node.position.x) > 20 && std::abs(node.position.z) < 5) {
            const WaypointNode& following = network.nodes[static_cast<std::size_t>(node.next.front())];
            const bool east = following.position.x > node.position.x;
            EXPECT_FLOAT_EQ(node.position.z, east ? -2.5f : 2.5f);
            if (east) {
                eastbound.insert(node.laneId);
            }
        }
    }
    // Straight through the crossing the lane keeps its number; the turns are branches.
    EXPECT_EQ(eastbound.size(), 1u);
}

TEST(LaneNetworkTest, LightsHoldEachArmAndForbidTurningLeftAcrossTheOncomingLane) {
    const LaneNetwork lit = Plus(true);
    const LaneNetwork open = Plus(false);
    ASSERT_EQ(lit.signals.size(), 4u);
    int groupZero = 0;
    for (const LaneSignalPlacement& light : lit.signals) {
        groupZero += light.group == 0 ? 1 : 0;
        EXPECT_NEAR(light.facing.Magnitude(), 1, 1e-5f);
    }
    EXPECT_EQ(groupZero, 2); // the two arms of one street go together
    const auto branchCount = [](const LaneNetwork& network) {
        std::size_t count = 0;
        for (const WaypointNode& node : network.nodes) {
            count += node.branches.size();
        }
        return count;
    };
    // Four arms, each with a right and a left turn open, but only the right turn under lights.
    EXPECT_EQ(branchCount(open), 8u);
    EXPECT_EQ(branchCount(lit), 4u);
}

TEST(LaneNetworkTest, ABadPlanIsReported) {
    LaneNetworkPlan none;
    EXPECT_THROW(BuildLaneNetwork(none, Level), FormatError);
    LaneNetworkPlan stray;
    stray.roads = {{{-100, 0}, {100, 0}, 10, 1, 1}};
    stray.signals = {{{50, 50}}};
    EXPECT_THROW(BuildLaneNetwork(stray, Level), FormatError);
    LaneNetworkPlan cramped;
    cramped.roads = {{{-100, 0}, {100, 0}, 10, 1, 1}, {{0, -100}, {0, 100}, 10, 1, 1}, {{5, -100}, {5, 100}, 10, 1, 1}};
    EXPECT_THROW(BuildLaneNetwork(cramped, Level), FormatError);
}

TEST(WaypointGraphAssetTest, ANetworkComesBackAsItWasWrittenAndADamagedOneIsRefused) {
    WaypointGraphAsset asset;
    asset.nodes = Plus(true).nodes;
    const Bytes bytes = asset.ToBytes();
    const WaypointGraphAsset back = WaypointGraphAsset::FromBytes(bytes);
    ASSERT_EQ(back.nodes.size(), asset.nodes.size());
    for (std::size_t i = 0; i < back.nodes.size(); ++i) {
        EXPECT_EQ(back.nodes[i].next, asset.nodes[i].next);
        EXPECT_EQ(back.nodes[i].branches, asset.nodes[i].branches);
        EXPECT_EQ(back.nodes[i].laneId, asset.nodes[i].laneId);
        EXPECT_EQ(back.nodes[i].kind, asset.nodes[i].kind);
        EXPECT_TRUE(back.nodes[i].position.Equals(asset.nodes[i].position));
    }
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    EXPECT_THROW(WaypointGraphAsset::FromBytes(cut), FormatError);
    WaypointGraphAsset stray;
    stray.nodes.resize(2);
    stray.nodes[0].next = {5};
    EXPECT_THROW(WaypointGraphAsset::FromBytes(stray.ToBytes()), FormatError);
    EXPECT_THROW(WaypointGraphAsset::FromBytes(AsBytes("nothing of the sort")), FormatError);
}

} // namespace
} // namespace sitework::test
