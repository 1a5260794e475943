/*
 * Tests the drawing helpers for colliders, arrows, beams and level-of-detail bounds, and the
 * marker that broadcasts a busy state. Drawing is not looked at as pixels: the helpers set the
 * gizmo colour and leave it set, so the colour afterwards tells whether anything was drawn, and
 * the matrix must come back as it was. The broadcast test brings the registry and the
 * configuration into being one after the other and listens for what is raised at each step.
 */
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "devtools/draw/gizmo_util.h"
#include "devtools/markers/busy_broadcaster.h"
#include "devtools/markers/color_markers.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/capsule_collider.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/rendering/lod_group.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "foundation/events/event_channel_registry.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class GizmoUtilTest : public test::EngineTest {};

TEST_F(GizmoUtilTest, AnArrowHasAtLeastFourHeadLinesOnARingBeforeItsTip) {
    // One head line is asked for and four come back, the least an arrow has. The head length of 2
    // puts the ring 2 before the tip: 10 - 2 = 8.
    const std::vector<Vector3> points = GizmoUtil::ArrowHeadPoints(1, {0, 0, 0}, {0, 0, 10}, 2);
    ASSERT_EQ(points.size(), 4u);
    // Along z the ring lies in the plane z = 8, radius 0.8, its first point turned -45 degrees from straight up.
    const float r = 0.8f * std::sqrt(0.5f);
    // With r about 0.566 the points go round the ring a quarter turn apart, starting at (r, r).
    const Vector3 expected[] = {{r, r, 8}, {-r, r, 8}, {-r, -r, 8}, {r, -r, 8}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(points[i].z, expected[i].z, 1e-4f) << i;
    }
    // Above the minimum the count is taken as asked and is not rounded up to a multiple of four.
    EXPECT_EQ(GizmoUtil::ArrowHeadPoints(7, {0, 0, 0}, {0, 0, 10}, 2).size(), 7u);
}

TEST_F(GizmoUtilTest, ShapesKeepTheMatrixLeaveTheirColourAndOnlyBoxesAndSpheresDraw) {
    GameObject& object = GameObject::Create("Shapes");
    object.GetTransform().SetPosition({4, 0, 0});
    object.GetTransform().SetLocalScale({1, 2, 1});
    // A matrix other than the identity, so that a helper which merely reset the matrix, instead of
    // restoring it, would be noticed.
    const Matrix4x4 before = Matrix4x4::Translate({0, 1, 0});
    Gizmos::SetMatrix(before);
    // White serves as the probe: as long as it is still set, none of the calls below has drawn.
    Gizmos::SetColor(Color::White());

    GizmoUtil::DrawCollider(&object.AddComponent<CapsuleCollider>(), kGizmoSolid | kGizmoWire, Color::Red());
    EXPECT_EQ(Gizmos::GetColor(), Color::White()) << "a capsule draws nothing";
    GizmoUtil::DrawCollider(nullptr, kGizmoSolid, Color::Red());
    GizmoUtil::DrawCollider(&object.AddComponent<BoxCollider>(), 0, Color::Red());
    EXPECT_EQ(Gizmos::GetColor(), Color::White()) << "nor no collider, nor a mode of 0";

    GizmoUtil::DrawCollider(object.GetComponent<BoxCollider>().Get(), kGizmoSolid | kGizmoWire, Color::Green());
    // The colour is left behind on purpose of the contract tested here, so a caller that draws
    // more must set its own colour again.
    EXPECT_EQ(Gizmos::GetColor(), Color::Green());
    EXPECT_EQ(Gizmos::Matrix(), before);
    GizmoUtil::DrawCollider(&object.AddComponent<SphereCollider>(), kGizmoWire, Color::Blue());
    EXPECT_EQ(Gizmos::GetColor(), Color::Blue());
    GizmoUtil::DrawSolidBeam({0, 0, 0}, {0, 0, 5}, 1, 1);
    GizmoUtil::DrawArrow(3, {0, 0, 0}, {5, 0, 0}, 1);
    EXPECT_EQ(Gizmos::Matrix(), before);
}

TEST_F(GizmoUtilTest, TheLevelBoxNeedsARendererInTheFirstLevel) {
    GameObject& object = GameObject::Create("Levels");
    // Given a transform, the helper looks for a group on it and reports false when there is none.
    EXPECT_FALSE(LodBoundsGizmo::Draw(object.GetTransform())) << "no group";
    LODGroup& group = object.AddComponent<LODGroup>();
    EXPECT_FALSE(LodBoundsGizmo::Draw(group)) << "no level";
    LOD level;
    level.renderers.push_back(&object.AddComponent<MeshRenderer>());
    group.SetLevels({level});
    EXPECT_TRUE(LodBoundsGizmo::Draw(group));
    // The magenta left in the gizmo colour shows that the box was drawn and not merely reported.
    EXPECT_EQ(Gizmos::GetColor(), Color::Magenta());
}

TEST_F(GizmoUtilTest, TheBusyBroadcastSpeaksOnlyWithTheRegistryAndTheConfigurationAndLeavesTheFlags) {
    std::vector<bool> heard;
    // The delegate is kept in a variable because the same object is needed to unsubscribe. It
    // refers to the local list, so it must be removed before the test returns.
    const Delegate<void(const BusyChangedArgs&)> listen(
        [&](const BusyChangedArgs& args) { heard.push_back(args.busy); });
    EventChannelRegistry::BusyChanged += listen;
    GameFlags::Set(0);
    // Starts from no configuration, so that the two conditions can be met one at a time.
    AppConfig::Release();

    BusyBroadcaster::RaiseBusy();
    EXPECT_TRUE(heard.empty()) << "no registry";
    {
        // The registry counts as present for the length of this block; its end clears the
        // instance, which the check after the block confirms.
        const MemberScanRegistry registry;
        BusyBroadcaster::RaiseBusy();
        EXPECT_TRUE(heard.empty()) << "no configuration";
        AppConfig::Apply({});
        BusyBroadcaster::RaiseBusy();
        // A single true and no false after it: the broadcast announces busy and does not announce
        // the end. The game's own flag stays untouched.
        EXPECT_EQ(heard, std::vector<bool>{true});
        EXPECT_FALSE(GameFlags::IsBusy());
    }
    EXPECT_EQ(MemberScanRegistry::Instance(), nullptr);
    BusyBroadcaster::RaiseBusy();
    EXPECT_EQ(heard.size(), 1u) << "the registry is gone";

    EventChannelRegistry::BusyChanged -= listen;
    AppConfig::Release();
}

} // namespace
} // namespace sitework
