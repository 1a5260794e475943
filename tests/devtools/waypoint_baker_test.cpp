/*
 * Takes authored lane nodes through merging, baking to records, saving as text, and the way back
 * from a network to objects. The baker finds its nodes by searching the scene, so anything a test
 * leaves standing takes part in the next call, and Count shows what is left. Links between objects
 * become indices in the order of that search, which is why the order of creation matters. The
 * network itself is static and is cleared after each test.
 */
#include "devtools/traffic/waypoint_baker.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "foundation/io/whole_file.h"
#include "support/engine_test.h"
#include "traffic/network/road_connector.h"
#include "traffic/network/traffic_lane_node.h"
#include "traffic/network/waypoint_node.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class WaypointBakerTest : public test::EngineTest {
protected:
    // The network given to SetAllNodes would otherwise still be there in the next test.
    ~WaypointBakerTest() override { WaypointNode::ClearAllNodes(); }

    /// A lane node at x; a marked one carries a connector point with both flags off.
    TrafficLaneNode& Node(float x, bool marked = false, WaypointKind kind = WaypointKind::Road) {
        GameObject& object = GameObject::Create(fmt::format("Node {}", x));
        object.GetTransform().SetPosition({x, 0, 0});
        TrafficLaneNode& node = object.AddComponent<TrafficLaneNode>();
        node.kind = static_cast<std::int32_t>(kind);
        // Having the connector point is what marks a node. Its flags are off to show that merging
        // does not ask for them.
        if (marked) {
            RoadConnectorPoint& point = object.AddComponent<RoadConnectorPoint>();
            point.enabledFlag = false;
            point.connectable = false;
        }
        return node;
    }
    static int Count() { return static_cast<int>(FindObjectsOfType<TrafficLaneNode>().size()); }
};

TEST_F(WaypointBakerTest, ANodeUnderAMetreFromAMarkedOneIsMergedIntoItAndConnectorsNeverAre) {
    struct Case {
        float x;
        WaypointKind kind;
        int merged;
    };
    // The limit of one metre is itself outside: 0.99 merges and 1.0 does not. The third case is
    // near enough at 0.5 but is left alone for its kind.
    for (const Case& c : {Case{0.99f, WaypointKind::Road, 1}, Case{1.0f, WaypointKind::Road, 0},
                          Case{0.5f, WaypointKind::Connector, 0}}) {
        TrafficLaneNode& marked = Node(0, true);
        TrafficLaneNode& twice = Node(c.x, false, c.kind);
        TrafficLaneNode& onward = Node(20);
        // The link and the cleared flag are set on the duplicate alone, so finding them on the
        // marked node later proves that they were handed over.
        twice.AddNext(&onward);
        twice.configFlag = false;
        // With false the call counts and changes nothing; with true it also merges, so both must
        // report the same number.
        EXPECT_EQ(WaypointBaker::MergeDuplicates(false).duplicates, c.merged) << c.x;
        EXPECT_EQ(Count(), 3) << "counting removes nothing";
        const WaypointBaker::MergeResult result = WaypointBaker::MergeDuplicates(true);
        // Found is the number before the merge: still 3 in the first case, where two nodes remain.
        EXPECT_EQ(result.found, 3);
        EXPECT_EQ(result.duplicates, c.merged);
        EXPECT_EQ(Count(), 3 - c.merged);
        if (c.merged == 1) {
            ASSERT_EQ(marked.next.size(), 1u);
            EXPECT_EQ(marked.next[0].Get(), &onward) << "the kept node takes the duplicate's links";
            EXPECT_FALSE(marked.configFlag);
        }
        // Each case must begin with an empty scene. No frame runs between them, so the objects
        // have to go at once.
        for (const Ref<TrafficLaneNode>& node : FindObjectsOfType<TrafficLaneNode>()) {
            DestroyImmediate(&node->GetGameObject());
        }
    }
}

TEST_F(WaypointBakerTest, TwoMarkedNodesSideBySideKeepOneOfThem) {
    TrafficLaneNode& first = Node(0, true);
    // Each of the two lies within reach of the other. If both were treated as duplicates none
    // would be left; the one created first stays.
    Node(0.5f, true);
    const WaypointBaker::MergeResult result = WaypointBaker::MergeDuplicates(true);
    EXPECT_EQ(result.duplicates, 1);
    ASSERT_EQ(Count(), 1) << "the one merged away does not take the other in as well";
    EXPECT_EQ(FindObjectsOfType<TrafficLaneNode>()[0].Get(), &first);
}

TEST_F(WaypointBakerTest, BakingRecordsEveryNodeInSceneOrderTwiceOverWhenRepeatedAndSavesThem) {
    GameObject& root = GameObject::Create("Baker");
    WaypointBaker& baker = root.AddComponent<WaypointBaker>();
    TrafficLaneNode& a = Node(0, true);
    TrafficLaneNode& b = Node(5);
    TrafficLaneNode& c = Node(9);
    // In scene order a is 0, b is 1 and c is 2, so the next link is recorded as 1 and the branch
    // as 2. The preferred node is recorded by its position, x = 9, and not by an index.
    a.AddNext(&b);
    a.AddBranch(&c);
    a.preferredNext = &c;
    a.laneId = 4;
    baker.Bake(false);
    ASSERT_EQ(baker.records.size(), 3u);
    const BakedWaypoint& first = baker.records[0];
    EXPECT_EQ(first.pose, (Vector3{0, 0, 0}));
    EXPECT_EQ(first.laneId, 4);
    EXPECT_EQ(first.firstLinks, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(first.secondLinks, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(first.sidePose, (Vector3{9, 0, 0}));
    EXPECT_TRUE(first.flag);
    EXPECT_TRUE(first.baked);
    EXPECT_FALSE(first.markerFlagA || first.markerFlagB);
    // Node b has no preferred node, and a fixed value stands in for the position.
    EXPECT_EQ(baker.records[1].sidePose, BakedWaypoint::kNoSidePose);

    baker.Bake(false);
    EXPECT_EQ(baker.records.size(), 6u) << "a second bake appends";
    // Saving bakes once more before it writes, so six records become nine and the file gets nine
    // lines.
    const std::filesystem::path file = baker.Save();
    EXPECT_EQ(baker.records.size(), 9u);
    const Bytes bytes = ReadFile(file);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    // The file begins with the record of a: positions with three decimals, links as indices in
    // brackets.
    EXPECT_TRUE(text.starts_with("0.000 0.000 0.000 | lane 4 | next [1] | side 9.000 0.000 0.000 | branches [2]"));
    EXPECT_TRUE(WaypointBaker::OpenSaved());
    // Neither saving nor opening the saved file adds or removes a lane node.
    EXPECT_EQ(Count(), 3);
    baker.Bake(true);
    EXPECT_EQ(Count(), 0) << "baking with destroy removes the authored objects";
}

TEST_F(WaypointBakerTest, TheTownNetworkLaidOutAsLaneNodesBakesBackToTheSameLinks) {
    std::vector<WaypointNode> network(4);
    for (std::size_t i = 0; i < network.size(); ++i) {
        network[i].position = {static_cast<float>(i) * 10, 0, 0};
        network[i].laneId = 1;
    }
    // Links are indices into the network. Node 2 has a preferred node but no next one, which shows
    // that the preference survives without a link beside it.
    network[0].next = {1};
    network[1].next = {2};
    network[1].branches = {3};
    network[2].preferredNext = 0;
    network[3].kind = WaypointKind::Connector;
    network[3].next = {0};
    WaypointNode::SetAllNodes(network);

    const Ref<WaypointBaker> laidOut = WaypointBaker::LayOut(WaypointNode::GetAllNodes());
    // The indices can match only if the search returns the objects in the order of the network; in
    // another order the same links would get other numbers.
    std::vector<Ref<TrafficLaneNode>> nodes = FindObjectsOfType<TrafficLaneNode>();
    const std::vector<WaypointNode> baked = BakeLaneNodes(nodes);
    ASSERT_EQ(baked.size(), network.size());
    for (std::size_t i = 0; i < network.size(); ++i) {
        EXPECT_EQ(baked[i].next, network[i].next) << i;
        EXPECT_EQ(baked[i].branches, network[i].branches) << i;
        EXPECT_EQ(baked[i].preferredNext, network[i].preferredNext) << i;
        EXPECT_EQ(baked[i].kind, network[i].kind) << i;
        EXPECT_EQ(baked[i].position, network[i].position) << i;
    }
    // The town bake lays out objects of its own. These must be gone first, or their nodes would be
    // found as well and the count would not be 4.
    DestroyImmediate(&laidOut->GetGameObject());

    const WaypointBaker::TownBake bake = WaypointBaker::BakeTownNetwork();
    EXPECT_EQ(bake.baked, 4u);
    // The nodes stand 10 m apart, far beyond the merge limit of one metre.
    EXPECT_EQ(bake.merged.duplicates, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(bake.file));
    EXPECT_EQ(Count(), 0) << "the laid-out objects are gone again";
}

} // namespace
} // namespace sitework
