/*
 * Runs whole frames of small scenes and judges batching, culling, shadows and levels of detail by
 * the draw calls and triangles of the last frame. The fixture supplies the camera, and each test
 * adds its objects, runs a frame and only then reads the figures, since a change shows in them
 * once a frame has been drawn. Several tests apply a list of changes in order, each starting from
 * the state that the one before left. Culling groups are judged by the events they send instead.
 */
#include "engine/rendering/frame_capture.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/lod_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace sitework {
namespace {

/// A camera that clears to a colour, with no sun: every draw call that it makes is one that the test asked for.
class DrawCountingTest : public test::EngineTest {
protected:
    DrawCountingTest() {
        GameObject& object = GameObject::Create("Camera");
        // From z = -20 the camera looks along plus z, so objects near the origin are in view and
        // those below z = -20 are behind it.
        object.GetTransform().SetPosition({0, 0, -20});
        camera = &object.AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
    }

    static int DrawCalls() { return engine::LastFrameStats().drawCalls; }

    // Without a value of its own the cube gets no property block at all, which differs from a
    // block holding a default colour.
    void AddCube(const Vector3& position, const Color* ownValue = nullptr) {
        GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
        cube.GetTransform().SetPosition(position);
        if (ownValue) {
            MaterialPropertyBlock block;
            block.SetColor("color", *ownValue);
            cube.GetComponent<MeshRenderer>()->SetPropertyBlock(block);
        }
    }

    Camera* camera = nullptr;
};

TEST_F(DrawCountingTest, RenderersThatShareMeshAndMaterialGoInOneCallAndUnseenOnesInNone) {
    // The cubes form a ten by ten grid: i = 37 stands at (7, 3, 0) with a red of 0.37. All have
    // different tints, so the single call cannot come from equal values.
    for (int i = 0; i < 100; ++i) {
        const Color tint(static_cast<float>(i) / 100, 0.5f, 0.5f);
        AddCube({static_cast<float>(i % 10), static_cast<float>(i / 10), 0}, &tint);
    }
    AddCube({0, 0, -40}); // behind the camera
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 1) << "a tint is the shader's instance vector, which keeps them in one batch";
    // A cube has 12 triangles, so the hidden one would have made this 1212 instead of 1200.
    EXPECT_EQ(engine::LastFrameStats().triangles, 100 * 12);

    MaterialPropertyBlock other;
    other.SetFloat("gloss", 1);
    // The expected second call relies on the cube found by name being one of those in view.
    GameObject::Find("Cube")->GetComponent<MeshRenderer>()->SetPropertyBlock(other);
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 2) << "other values of its own take a renderer out of the batch";

    // The mask has every bit but bit 0, and the cubes were left on layer 0.
    camera->SetCullingMask(~1);
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 0) << "the camera no longer sees layer 0";
}

TEST_F(DrawCountingTest, AnUnseenRendererCastsOnlyWhereItsShadowCanFallIntoTheView) {
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0}); // straight down
    sun.AddComponent<Light>();
    AddCube({0, 30, 0});
    Transform& cube = GameObject::Find("Cube")->GetTransform();
    // Where the view's side passes the cube's far face, 20.5 m ahead of the camera, and half the cube beyond.
    const float side = 20.5f * std::tan(camera->FieldOfView() * 0.5f * Mathf::kDeg2Rad) * camera->Aspect() + 0.5f;
    // The triangle count tells the passes apart: 12 is the cube drawn once, into the shadow map
    // alone, 24 is shadow map and view together, and 0 is neither.
    struct Case {
        Vector3 position;
        int triangles;
        const char* why;
    };
    // At x = side the cube's edge just touches the view's side, so the last two cases leave gaps
    // of 3 and 0.1. Only the small gap is near enough for the shadow's edge to matter, which pins
    // down how much margin the caster culling may add.
    for (const Case& example : {Case{{0, 30, 0}, 12, "above the view: its shadow falls through it"},
                                Case{{0, 0, -25}, 0, "behind the camera: its shadow falls there too"},
                                Case{{0, 0, 0}, 24, "seen, and casting"},
                                Case{{side + 3, 0, 0}, 0, "beside the view: its shadow falls beside it"},
                                Case{{side + 0.1f, 0, 0}, 12, "just beside it: the edge of its shadow may be read"}}) {
        SCOPED_TRACE(example.why);
        cube.SetPosition(example.position);
        RunFrames(1);
        EXPECT_EQ(engine::LastFrameStats().triangles, example.triangles);
    }
}

// Covers a buffer's whole life on a camera: attached twice at one event, removed from an event it
// was never attached to, replayed over frames, then emptied while still attached.
TEST_F(DrawCountingTest, CommandBuffersAreRetainedAttachedOnceAndInstanceUpTo1023) {
    const auto buffer = std::make_shared<CommandBuffer>();
    const std::vector<Matrix4x4> matrices(1500, Matrix4x4::Identity());
    buffer->DrawMeshInstanced(PrimitiveMesh(PrimitiveType::Cube), matrices, Material::Default());
    buffer->DrawMesh(PrimitiveMesh(PrimitiveType::Sphere), Matrix4x4::Identity(), Material::Default());
    camera->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);
    camera->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);
    // Removing it from another event must leave the attachment above in place.
    camera->RemoveCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);

    // The figures are those of the second frame, so they show that the first did not use the
    // buffer up.
    RunFrames(2);
    EXPECT_EQ(DrawCalls(), 2) << "drawn in every frame, once, unculled";
    const auto sphereTriangles = static_cast<int>(PrimitiveMesh(PrimitiveType::Sphere)->Triangles().size() / 3);
    // Of the 1500 matrices only 1023 are drawn, giving 12276 cube triangles, and the rest do not
    // spill into another call.
    EXPECT_EQ(engine::LastFrameStats().triangles, 1023 * 12 + sphereTriangles);

    buffer->Clear();
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 0);
}

TEST_F(DrawCountingTest, OneFrameDrawsLastOneFrameAndTheFrameAllocatesNothing) {
    for (int i = 0; i < 50; ++i) {
        AddCube({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
    }
    RunFrames(1);
    const auto mesh = PrimitiveMesh(PrimitiveType::Sphere);
    // The request is made between frames and belongs to the next one: the cubes' batch and the
    // sphere make two calls, then the count falls back to one.
    Graphics::DrawMesh(mesh, Matrix4x4::Identity(), Material::Default());
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 2);
    RunFrames(1);
    EXPECT_EQ(DrawCalls(), 1);

    // The counter is made after the frames above, so what they allocated on first use does not
    // count against the three that follow.
    const test::AllocationCounter allocations;
    RunFrames(3);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(DrawCountingTest, ARendererIsCulledWhereItIsNowWhateverMovedItOrItsMesh) {
    // The cube hangs below a parent, which moves it twice a frame: the second move does not walk down to it again.
    GameObject& parent = GameObject::Create("Parent");
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    cube.GetTransform().SetParent(parent.GetTransform());
    // The mesh is copied because its bounds are changed below, and the primitive's mesh is shared
    // with other users.
    const auto mesh = std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Cube));
    cube.GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    const Bounds box = mesh->GetBounds();
    // The box's centre is put behind the camera while the vertices stay where they are, so culling
    // must go by the bounds.
    const Bounds behind({0, 0, -60}, box.Size());
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            // Both positions are behind the camera at z = -20, and the cube must be culled by the
            // last.
            parent.GetTransform().SetPosition({0, 0, -39});
            parent.GetTransform().SetPosition({0, 0, -40});
        },
        [&] {
            parent.GetTransform().SetPosition({0, 0, 1});
            parent.GetTransform().SetPosition({0, 0, 0});
        },
        [&] { cube.GetTransform().SetLocalScale({2, 2, 2}); },
        [&] { mesh->SetBounds(behind); },
        [&] { mesh->SetBounds(box); },
        [&] {
            // The cube moves while inactive, so the new place must be picked up when it comes
            // back.
            cube.SetActive(false);
            cube.GetTransform().SetLocalPosition({0, 0, -40});
            cube.SetActive(true);
        },
    };
    // In order: seen at the start, behind, back again, scaled, bounds behind, bounds restored, and
    // moved behind while inactive.
    const int expected[] = {1, 0, 1, 1, 0, 1, 0};
    const Renderer& renderer = *cube.GetComponent<Renderer>();
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        RunFrames(1);
        EXPECT_EQ(DrawCalls(), expected[i]) << "change " << i;
        // The renderer's world bounds are compared with a fresh calculation, which catches a stale
        // value even where the draw count happens to be right.
        EXPECT_EQ(renderer.WorldBounds(*mesh), mesh->GetBounds().Transformed(cube.GetTransform().LocalToWorldMatrix()))
            << "change " << i;
    }
}

TEST_F(DrawCountingTest, ARendererDrawsWhatItsFilterHoldsNowAndNothingOnceTheFilterIsGone) {
    // The renderer keeps what it last found of the filter; each change below must reach the next frame's draw.
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    // Copies have addresses of their own, so comparing pointers below tells exactly which mesh was
    // drawn.
    const auto cubeMesh = std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Cube));
    const auto planeMesh = std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Plane));
    // The filter is looked up on each use, because the cases destroy it and add another.
    const auto filter = [&] { return cube.GetComponent<MeshFilter>(); };
    // The order matters: the destroyed collider must leave the plane mesh drawn, and the new
    // filter can only follow the destroyed one. A null mesh stands for no draw at all.
    const struct {
        const char* change;
        std::function<void()> make;
        const Mesh* drawn;
    } cases[] = {
        {"a mesh of its own", [&] { filter()->SetSharedMesh(cubeMesh); }, cubeMesh.get()},
        {"no mesh", [&] { filter()->SetSharedMesh(nullptr); }, nullptr},
        {"the cube again", [&] { filter()->SetSharedMesh(cubeMesh); }, cubeMesh.get()},
        {"a mesh taken as the filter's own", [&] { filter()->SetMesh(planeMesh); }, planeMesh.get()},
        {"another component destroyed", [&] { DestroyImmediate(Ref<Object>(&cube.AddComponent<BoxCollider>())); },
         planeMesh.get()},
        {"the filter destroyed", [&] { DestroyImmediate(filter()); }, nullptr},
        {"a new filter", [&] { cube.AddComponent<MeshFilter>().SetSharedMesh(cubeMesh); }, cubeMesh.get()},
    };
    // This reference holds through all the cases, as they destroy the filter and a collider but
    // not the renderer.
    const MeshRenderer& renderer = *cube.GetComponent<MeshRenderer>();
    for (const auto& test : cases) {
        RunFrames(1); // the renderer has kept what it drew
        test.make();
        RunFrames(1);
        EXPECT_EQ(renderer.DrawnMesh(), test.drawn) << test.change;
        EXPECT_EQ(DrawCalls(), test.drawn ? 1 : 0) << test.change;
        // The signed size matches the type of the triangle figure, and three indices make one
        // triangle.
        EXPECT_EQ(engine::LastFrameStats().triangles, test.drawn ? std::ssize(test.drawn->Triangles()) / 3 : 0)
            << test.change;
    }
    // A copy made on first asking for the filter's own mesh is drawn in place of the shared one.
    const Mesh* copy = filter()->GetMesh().get();
    RunFrames(1);
    // The last case left the cube's mesh as the shared one, so asking for the filter's own must
    // give a different object.
    EXPECT_NE(copy, cubeMesh.get());
    EXPECT_EQ(renderer.DrawnMesh(), copy);
}

TEST_F(DrawCountingTest, ACameraSeesTheRenderersOnItsLayersAsTheyComeGoAndChangeLayers) {
    // Two cubes of their own meshes, so that each seen one is a draw call of its own; the camera sees layers 0 and 3.
    const auto own = [](GameObject& cube) {
        // With a shared mesh, two seen cubes would merge into one call and the count could not
        // tell one from two.
        cube.GetComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Cube)));
        return &cube;
    };
    GameObject* first = own(CreatePrimitive(PrimitiveType::Cube));
    GameObject* second = own(CreatePrimitive(PrimitiveType::Cube));
    first->SetLayer(5);
    // The mask is 1 | 8 = 9. The first cube starts on layer 5 and is unseen, the second on layer 0
    // is seen.
    camera->SetCullingMask(1 | 1 << 3);
    // Declared outside the list because one change creates this cube and the next destroys it.
    GameObject* third = nullptr;
    const std::function<void()> changes[] = {
        [] {},
        [&] { first->SetLayer(3); },
        [&] { second->SetLayer(6); },
        [&] { first->GetComponent<Renderer>()->SetEnabled(false); },
        [&] { first->GetComponent<Renderer>()->SetEnabled(true); },
        [&] { third = own(CreatePrimitive(PrimitiveType::Cube)); },
        [&] { DestroyImmediate(*third); },
        [&] { camera->SetCullingMask(1 << 6); },
        [&] { camera->SetCullingMask(1 << 3); },
    };
    // The first cube joins on layer 3 (2), the second leaves for layer 6 (1), the first is
    // disabled (0) and enabled (1), a third comes (2) and goes (1). The last two masks then pick
    // out the second cube alone and the first alone.
    const int expected[] = {1, 2, 1, 0, 1, 2, 1, 1, 1};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        RunFrames(1);
        EXPECT_EQ(DrawCalls(), expected[i]) << "change " << i;
    }
}

TEST_F(DrawCountingTest, ALevelOfDetailShowsWhileTheObjectFillsItsShareOfTheView) {
    GameObject& detailed = CreatePrimitive(PrimitiveType::Sphere);
    GameObject& plain = CreatePrimitive(PrimitiveType::Cube);
    LODGroup& group = detailed.AddComponent<LODGroup>();
    // Each level gives the least share of the view's height at which it shows, from the finest
    // down; below the last one nothing is drawn.
    group.SetLevels({{0.3f, {detailed.GetComponent<Renderer>()}}, {0.05f, {plain.GetComponent<Renderer>()}}});
    const int sphereTriangles = static_cast<int>(PrimitiveMesh(PrimitiveType::Sphere)->Triangles().size() / 3);

    // A view 60 degrees high is 1.15 m high for each metre away; the object is 1 m.
    const std::pair<float, int> distances[] = {{2, sphereTriangles}, {10, 12}, {30, 0}};
    // At 2 m the share is 1 / 2.31 = 0.43, above 0.3, so the sphere shows. At 10 m it is 0.087,
    // between the limits, so the cube does. At 30 m it is 0.029, under 0.05, and both are gone.
    for (const auto& [distance, triangles] : distances) {
        camera->GetTransform().SetPosition({0, 0, -distance});
        RunFrames(1);
        EXPECT_EQ(engine::LastFrameStats().triangles, triangles) << distance;
    }
}

TEST_F(DrawCountingTest, CullingGroupsReportTheFirstStateThenOnlyChanges) {
    CullingGroup group;
    std::vector<CullingGroupEvent> events;
    group.SetListener([&](const CullingGroupEvent& event) { events.push_back(event); });
    group.SetTargetCamera(camera);
    // From the camera at z = -20 the spheres are 20 m ahead, 40 m behind and 320 m ahead.
    const BoundingSphere spheres[] = {{{0, 0, 0}, 1}, {{0, 0, -60}, 1}, {{0, 0, 300}, 1}};
    group.SetBoundingSpheres(spheres);
    // Two limits make three bands: 0 up to 50 m, 1 up to 100 m and 2 beyond.
    const float bands[] = {50, 100};
    group.SetBoundingDistances(bands);

    RunFrames(1);
    // An assertion that stops the test, since the events are indexed right after it.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].HasBecomeVisible());
    EXPECT_EQ(events[0].currentDistance, 0);
    EXPECT_FALSE(events[1].isVisible) << "behind the camera";
    // It was never visible before, so its first report is a state and not a change to invisible.
    EXPECT_FALSE(events[1].HasBecomeInvisible());
    EXPECT_EQ(events[2].currentDistance, 2) << "beyond the last band, and still seen";
    EXPECT_TRUE(events[2].isVisible);

    events.clear();
    RunFrames(1);
    EXPECT_TRUE(events.empty());
    // The sphere moves from 20 m to 80 m away, from band 0 to band 1, and stays in view. The one
    // event therefore comes from the distance alone, and the two unmoved spheres stay silent.
    group.SetBoundingSphere(0, {{0, 0, 60}, 1});
    RunFrames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].previousDistance, 0);
    EXPECT_EQ(events[0].currentDistance, 1);
    EXPECT_TRUE(events[0].isVisible && events[0].wasVisible);
}

} // namespace
} // namespace sitework
