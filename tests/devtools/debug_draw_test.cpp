/*
 * Tests the developer drawing helpers in three ways: by the draw calls of the last frame, by the
 * shared meshes and materials, and by ribbon quads written straight into a mesh. The fixture
 * places a camera 20 units back along z, looking over the origin where the markers are drawn. The
 * marker test queues shapes, runs one frame and only then reads the count, because the statistics
 * belong to the frame that has ended. The other tests need no frame, since they look at the
 * returned objects directly.
 */
#include "devtools/draw/debug_draw.h"
#include "engine/rendering/frame_capture.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class DebugDrawTest : public test::EngineTest {
protected:
    DebugDrawTest() {
        GameObject& object = GameObject::Create("Camera");
        object.GetTransform().SetPosition({0, 0, -20});
        object.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
    }

    static int DrawCalls() { return engine::LastFrameStats().drawCalls; }
};

TEST_F(DebugDrawTest, MarkersShowInTheDeveloperViewOrWhenAskedAlways) {
    DebugDraw::DrawSphere(std::nullopt, false, {0, 0, 0}, 0.12f);
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 0) << "a player sees no markers";

    DebugDraw::DrawSphere(Color(1, 0, 0, 1), true, {0, 0, 0}, 0.12f);
    DebugDraw::DrawCube(std::nullopt, true, {1, 0, 0}, Quaternion::Identity(), 0.5f);
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 2);

    Gizmos::SetVisible(true);
    DebugDraw::DrawSphere(std::nullopt, false, {0, 0, 0}, 0.12f);
    RunFrames(1);
    // One and not three: the two markers asked for before the previous frame were drawn for that
    // frame alone and do not carry over.
    EXPECT_EQ(DrawCalls(), 1);
}

TEST_F(DebugDrawTest, MeshesAreSizedAcrossAndTheFirstSetsTheMarkerQueue) {
    DebugDraw::DrawSphereAlternate(std::nullopt, true, {}, 1);
    EXPECT_EQ(DebugDraw::GetMaterial()->GetRenderQueue(), DebugDraw::kMarkerQueue);
    EXPECT_NE(DebugDraw::GetAlternateMaterial()->GetRenderQueue(), DebugDraw::kMarkerQueue);
    // Drawn at half scale, a sphere of size 1 is 1 across and a cube of size 1 has edges of 1.
    EXPECT_NEAR(DebugDraw::SphereMesh()->GetBounds().Size().x, 2, 1e-4f);
    EXPECT_NEAR(DebugDraw::CubeMesh()->GetBounds().Size().y, 2, 1e-4f);
}

TEST_F(DebugDrawTest, RibbonQuadsAppendOrReplaceTheLast) {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>{});
    const auto first = DebugDraw::GetRibbonQuad({0, 0, 1}, {1, 0, 1}, 2);
    // The last argument asks to replace the newest quad; on an empty mesh it falls back to
    // appending.
    DebugDraw::AddRibbonQuad(mesh, first, true);
    ASSERT_EQ(mesh.Vertices().size(), 4u) << "nothing to replace: appended";
    // Corners 0 and 1 are the two sides of the ribbon's start, so they stand the full width of 2
    // apart.
    EXPECT_NEAR((first[0] - first[1]).Magnitude(), 2, 1e-5f);
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));

    DebugDraw::AddRibbonQuad(mesh, DebugDraw::GetRibbonQuad({1, 0, 1}, {2, 0, 1}, 2), false);
    EXPECT_EQ(mesh.Vertices().size(), 8u);
    const auto moved = DebugDraw::GetRibbonQuad({1, 0, 1}, {3, 0, 1}, 2);
    DebugDraw::AddRibbonQuad(mesh, moved, true);
    // Replacing rewrites the last four vertices in place: still 2 quads, so 8 vertices and 2 * 6 =
    // 12 indices.
    EXPECT_EQ(mesh.Vertices().size(), 8u);
    EXPECT_EQ(mesh.Vertices()[7], moved[3]);
    EXPECT_EQ(mesh.Triangles().size(), 12u);
    // Points on a line through the origin have no side.
    EXPECT_EQ(DebugDraw::GetRibbonQuad({1, 0, 0}, {2, 0, 0}, 1)[0], Vector3(1, 0, 0));
}

} // namespace
} // namespace sitework
