/*
 * Places box colliders in a test scene and asks BoxProbeQueries whether a probe box is blocked,
 * what it meets and which layers it looks at. The flags of the probe change the answer: they can
 * bring in the machine in hand, leave a footprint for later queries of the same frame, or have
 * traffic removed. Point-in-box helpers and the masks of PhysicsLayerConfig are checked at the
 * end.
 */
#include "engine_api/physics/box_collider.h"
#include "foundation/physics/box_probe_queries.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/physics/physics_layer_config.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class Crate : public Component {};

class BoxProbeQueriesTest : public test::EngineTest {
protected:
    // Makes an object with one box collider. The default size is a unit cube, so a block at height
    // 1 fills 0.5 to 1.5, well inside the 3 m of the probe.
    static GameObject& Block(const char* name, Vector3 position, int layer, Vector3 size = Vector3::One()) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }

    /// A 2 x 2 m footprint at the origin, 3 m high.
    ProbeBox Region(int flags = 0) const { return {flags, 0, {0, 0, 0}, Quaternion::Identity(), {2, 3, 2}, {}}; }
};

TEST_F(BoxProbeQueriesTest, AStandingQuerySeesWhatIsWithinTheHeightOfTheBox) {
    struct Case {
        const char* name;
        Vector3 position;
        int layer;
        bool blocked;
    };
    // The block at height 6 starts at 5.5, above the top at 3, and the one at x = 4 starts at 3.5,
    // beyond the half width of 1. The last three cases share one position, so only the layer
    // decides.
    for (const Case& test :
         {Case{"on the ground", {0, 1, 0}, 0, true}, Case{"above the top", {0, 6, 0}, 0, false},
          Case{"beside it", {4, 1, 0}, 0, false}, Case{"an unprobed layer", {0, 1, 0}, 29, false},
          Case{"a layer of no group", {0, 1, 0}, 7, false}, Case{"a machine", {0, 1, 0}, 11, true}}) {
        GameObject& block = Block(test.name, test.position, test.layer);
        EXPECT_EQ(BoxProbeQueries::IsBlockedStanding(Region()), test.blocked) << test.name;
        // Removed at once rather than at the end of the frame, or the block would still stand in
        // the way of the next case.
        DestroyImmediate(&block);
    }
}

TEST_F(BoxProbeQueriesTest, TheDefaultLayerQueryAndTheLayerGroups) {
    Block("Machine", {0, 1, 0}, 11);
    // The same machine on layer 11 is missed here and found by the next call with equal arguments:
    // the two differ only in the layers they probe.
    EXPECT_FALSE(BoxProbeQueries::IsBlockedByDefaultLayers(Region(), 4.25f, 4));
    EXPECT_TRUE(BoxProbeQueries::IsBlocked(Region(), 4.25f, 4));
    EXPECT_EQ(BoxProbeQueries::LayersOf(BoxProbeQueries::kCollectMask), LayerMask::Of(11, 12, 16, 18));
    EXPECT_EQ(BoxProbeQueries::LayersOf(BoxProbeQueries::kAllGroupsMask),
              LayerMask::Of(0, 4, 11, 12, 16, 18, 19, 21, 22, 24, PhysicsLayer::Building));
}

TEST_F(BoxProbeQueriesTest, CollectingFindsTheComponentOfEveryObjectMet) {
    Block("Crate", {0, 1, 0}, 16).AddComponent<Crate>();
    Block("Plain", {0.5f, 2, 0}, 16, {0.5f, 0.5f, 0.5f});
    Block("Unseen", {0, 1, 0.5f}, 0).AddComponent<Crate>();
    // Of the three blocks in the box only the first counts: the second has no Crate component, and
    // the third has one but stands on layer 0, which is not among the collected layers.
    const std::vector<Ref<Crate>> crates = BoxProbeQueries::CollectHitsStanding<Crate>(Region(), 1.25f);
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_EQ(crates[0]->GetGameObject().Name(), "Crate");
}

TEST_F(BoxProbeQueriesTest, TheIgnoredObjectIsNotInItsOwnWay) {
    // A machine standing at the pose it is placed at, its collider on a part below its root.
    GameObject& machine = GameObject::Create("Machine");
    Block("Body", {0, 1, 0}, 11).GetTransform().SetParent(&machine.GetTransform(), true);
    ProbeBox region = Region();
    EXPECT_TRUE(BoxProbeQueries::IsBlockedStanding(region));
    // Ignoring the root covers the collider on its child, so callers pass the top transform and
    // needn't list the parts.
    region.ignored = &machine.GetTransform();
    EXPECT_FALSE(BoxProbeQueries::IsBlockedStanding(region));
    Block("Crate", {0.5f, 1, 0}, 16);
    // An ignored hit is skipped and doesn't end the search: the crate overlaps the ignored body
    // and is still found.
    EXPECT_TRUE(BoxProbeQueries::IsBlockedStanding(region));
}

TEST_F(BoxProbeQueriesTest, TheMachineInHandIsInTheWayOnlyWhenAskedAndNotOfItsOwnImplement) {
    GameObject& host = GameObject::Create("Host");
    GameObject& implement = GameObject::Create("Implement");
    Block("Host Body", {0, 1, 0}, PhysicsLayer::ActiveMachine).GetTransform().SetParent(&host.GetTransform(), true);
    Block("Implement Body", {0.5f, 1, 0}, PhysicsLayer::ActiveMachine)
        .GetTransform()
        .SetParent(&implement.GetTransform(), true);
    // Without the flag neither body blocks, since a query leaves the ActiveMachine layer out by
    // default.
    EXPECT_FALSE(BoxProbeQueries::IsBlockedStanding(Region()));
    ProbeBox region = Region(BoxProbeQueries::kMachineInHandFlag);
    EXPECT_TRUE(BoxProbeQueries::IsBlockedStanding(region));
    region.ignored = &host.GetTransform();
    // Host and implement are separate hierarchies here, so ignoring the host leaves the implement
    // in the way until it is named as well.
    EXPECT_TRUE(BoxProbeQueries::IsBlockedStanding(region));
    region.ignoredImplement = &implement.GetTransform();
    EXPECT_FALSE(BoxProbeQueries::IsBlockedStanding(region));
}

TEST_F(BoxProbeQueriesTest, AFootprintBlocksTheRestOfTheFrame) {
    const ProbeBox first = Region(BoxProbeQueries::kFootprintFlag);
    // The query that leaves the footprint isn't blocked by it. The next one, at the same place and
    // without the flag, is, although the scene holds no collider.
    EXPECT_FALSE(BoxProbeQueries::IsBlockedStanding(first));
    EXPECT_TRUE(BoxProbeQueries::IsBlockedStanding(Region()));
    // Footprints last for the frame they were left in; running on clears them.
    RunFrames();
    EXPECT_FALSE(BoxProbeQueries::IsBlockedStanding(Region()));
}

TEST_F(BoxProbeQueriesTest, TrafficInTheWayIsTakenOutWhenAsked) {
    GameObject& car = Block("Car", {0, 1, 0}, PhysicsLayer::kTrafficLayer);
    std::vector<std::string> removed;
    struct Owner : Trackable {
    } owner;
    // This remover only notes the name and leaves the car standing, so the unblocked answer below
    // comes from the query passing over what it handed to the remover.
    BoxProbeQueries::SetTrafficRemover({&owner, [&](GameObject& vehicle) { removed.push_back(vehicle.Name()); }});
    EXPECT_TRUE(BoxProbeQueries::IsBlockedStanding(Region()));
    EXPECT_FALSE(BoxProbeQueries::IsBlockedStanding(Region(BoxProbeQueries::kRemoveTrafficFlag)));
    EXPECT_THAT(removed, testing::ElementsAre(car.Name()));
}

TEST_F(BoxProbeQueriesTest, PointsOnAFaceAreOutside) {
    GameObject& object = Block("Box", {10, 0, 0}, 0, {2, 2, 2});
    object.GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
    const BoxCollider& box = *object.GetComponent<BoxCollider>();
    EXPECT_TRUE(BoxProbeQueries::BoxContainsPoint(box, {10.9f, 0, 0}));
    // The box reaches from x = 9 to 11, so 10.9 is inside and 11 lies exactly on the face.
    EXPECT_FALSE(BoxProbeQueries::BoxContainsPoint(box, {11, 0, 0}));
    // The turn lays the 4 m side along z, where its half of 2 covers the offset of 1.5. Unturned,
    // as in the next check, only the half of 0.5 lies along z and the point is outside.
    EXPECT_TRUE(BoxProbeQueries::OrientedBoxContainsPoint({0, 0, 1.5f}, {4, 1, 1}, Quaternion::Euler({0, 90, 0}), {}));
    EXPECT_FALSE(BoxProbeQueries::AlignedBoxContainsPoint({0, 0, 1.5f}, {4, 1, 1}, {}));
    // The first argument is the full size: halved it is 1, which puts the offset of 1 on the face.
    EXPECT_FALSE(BoxProbeQueries::InsideHalfExtents({2, 2, 2}, {1, 0, 0}));
}

TEST_F(BoxProbeQueriesTest, TheParticleMaskIsTheBaseWithoutTwoLayers) {
    Spawn("PhysicsLayerConfig: {baseMask: [0, 16, 20, 23], placementMask: [4]}");
    RunFrames(3);
    EXPECT_EQ(PhysicsLayerConfig::GetPlacementMask(), LayerMask::Of(4));
    // Layers 16 and 23 are taken out of the base mask and 0 and 20 stay; the placement mask has no
    // part in it.
    EXPECT_EQ(PhysicsLayerConfig::GetParticleCollisionMask(), LayerMask::Of(0, 20));
    EXPECT_TRUE(PhysicsLayerConfig::GetBaseMask().Without(PhysicsLayerConfig::kHookMarkerLayer).Contains(23));
}

} // namespace
} // namespace sitework
