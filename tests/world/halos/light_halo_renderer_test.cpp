#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/resources.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"
#include "world/halos/light_halo_atlas.h"
#include "world/halos/light_halo_renderer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The game's halo renderer and a camera looking down +z from the origin, with lamps placed in front of it.
class LightHaloRendererTest : public EngineTest {
protected:
    LightHaloRendererTest() {
        Spawn("name: Camera\ntag: MainCamera\nposition: [0, 0, 0]\nCamera: {fieldOfView: 60, cullingMask: "
              "-1073741825}\n");
        renderer = Instantiate(Resources::LoadPrefab("world/halos/light_halos"))->GetComponent<LightHaloRenderer>();
        RunFrames(3);
        // As a game starts: its upkeep runs from the managers' activation on.
        renderer->StartCoroutine(renderer->PrepareAll());
        RunFrames(1);
    }

    static constexpr std::string_view kOneQuad = "[{size: [0.1, 0.1], color: [1, 1, 1, 1]}]";

    LightHalo& SpawnHalo(const Vector3& position, std::string_view fields = "", std::string_view elements = kOneQuad) {
        GameObject& object = Spawn(fmt::format(
            "name: Lamp\nposition: [{}, {}, {}]\nrotation: [0, 180, 0]\nLightHalo: {{atlas: world/halos/lamps, "
            "elements: {}{}{}}}\n",
            position.x, position.y, position.z, elements, fields.empty() ? "" : ", ", fields));
        return *object.GetComponent<LightHalo>();
    }

    /// One frame as the game draws it: the renderer's upkeep, then the halos placed after the camera moved.
    void Frame() {
        RunFrames(1);
        renderer->Render();
    }

    /// The half-width of quad `quad` in the last frame.
    float QuadHalfWidth(std::size_t quad) const {
        const auto& vertices = renderer->Vertices();
        return (vertices.at(quad * 4).x - vertices.at(quad * 4 + 2).x) * 0.5f;
    }

    Ref<LightHaloRenderer> renderer;
};

TEST_F(LightHaloRendererTest, HalosRegisterOnceAndBecomeOneQuadEach) {
    LightHalo& a = SpawnHalo({0, 0, 10});
    LightHalo& b = SpawnHalo({2, 0, 20});
    Frame();
    Frame();
    EXPECT_EQ(renderer->halos.size(), 2u);
    renderer->dirty = false;
    renderer->AddHalo(a);
    EXPECT_EQ(renderer->halos.size(), 2u);
    EXPECT_FALSE(renderer->dirty) << "a halo listed already changes nothing";
    EXPECT_EQ(renderer->Vertices().size(), 8u);
    // Nearer is larger: the distance factor shrinks the far one.
    EXPECT_GT(QuadHalfWidth(0), QuadHalfWidth(1));
    EXPECT_GT(QuadHalfWidth(1), 0);
    EXPECT_TRUE(b.visible);
}

// A halo that comes between the rebuild and the draw leaves the placing to the next frame: the frame drawn meanwhile
// shows no quad, and no unplaced one over the screen's centre.
TEST_F(LightHaloRendererTest, AFrameDrawnBeforeTheHalosArePlacedAgainShowsNothing) {
    SpawnHalo({0, 0, 10});
    Frame();
    Frame();
    ASSERT_GT(QuadHalfWidth(0), 0);
    renderer->dirty = true;
    RunFrames(1);
    ASSERT_FALSE(renderer->dirty) << "the upkeep rebuilds the mesh";
    renderer->dirty = true; // a halo enabled after the upkeep, before the draw
    renderer->Render();
    EXPECT_EQ(QuadHalfWidth(0), 0);
    EXPECT_EQ(renderer->Vertices().at(0), Vector3::Zero());
    Frame();
    EXPECT_GT(QuadHalfWidth(0), 0) << "placed again in the next frame";
}

TEST_F(LightHaloRendererTest, PlacingTheHalosEachFrameAllocatesNothing) {
    for (int i = 0; i < 30; ++i) {
        SpawnHalo({static_cast<float>(i % 6) - 3, static_cast<float>(i / 6) - 2, 10.0f + static_cast<float>(i)},
                  "edgeBoost: true, centreBoost: true, useAngleLimit: true");
    }
    Frame();
    Frame();
    Frame();
    ASSERT_FALSE(renderer->dirty);
    const AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        renderer->Render();
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(LightHaloRendererTest, ElementsOfManyQuadsOrOfNoKnownKindAddOnlyWhatTheyDraw) {
    SpawnHalo({0, 0, 10}, "", "[{kind: QuadPerSubElement}, {kind: QuadPerSubElement, subElements: [{}, {}]}]");
    LightHalo& odd = SpawnHalo({0, 0, 12});
    odd.elements.front().kind = static_cast<HaloElementKind>(2);
    odd.Reregister();
    renderer->dirty = true;
    Frame();
    Frame();
    EXPECT_EQ(renderer->Vertices().size(), 2u * 4u) << "two sub-elements; the empty and the unknown add nothing";
}

TEST_F(LightHaloRendererTest, ADisabledHaloStaysListedAndHidesAtOnceWithoutARebuild) {
    LightHalo& halo = SpawnHalo({0, 0, 10});
    Frame();
    Frame();
    ASSERT_GT(QuadHalfWidth(0), 0);
    halo.GetGameObject().SetActive(false);
    EXPECT_FALSE(renderer->dirty);
    Frame();
    EXPECT_EQ(renderer->halos.size(), 1u);
    EXPECT_FALSE(halo.visible);
    EXPECT_EQ(QuadHalfWidth(0), 0);
    halo.GetGameObject().SetActive(true);
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_TRUE(halo.visible);
    EXPECT_GT(QuadHalfWidth(0), 0) << "it fades in again";
}

// The renderer lives through the menu between games: leaving a game lets go of its upkeep, and the next game takes it
// up again, so that the lamps of the machines of that game are drawn too.
TEST_F(LightHaloRendererTest, TheNextGameDrawsItsHalosAfterTheLastWasLeft) {
    renderer->StartCoroutine(renderer->DeactivateAll());
    RunFrames(2);
    renderer->StartCoroutine(renderer->PrepareAll());
    RunFrames(2);
    LightHalo& halo = SpawnHalo({0, 0, 10});
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_EQ(renderer->halos.size(), 1u);
    ASSERT_EQ(renderer->Vertices().size(), 4u) << "the halo has its quad";
    EXPECT_TRUE(halo.visible);
    EXPECT_GT(QuadHalfWidth(0), 0);
}

TEST_F(LightHaloRendererTest, AHaloOfAnotherAtlasIsReportedAndNeverDrawn) {
    WriteContent("other.haloatlas.yaml", "entries: [{name: Glow}]\n");
    LightHalo& stranger = SpawnHalo({0, 0, 10});
    stranger.atlas = Resources::Load<LightHaloAtlas>("other");
    stranger.Reregister();
    EXPECT_TRUE(stranger.registered);
    EXPECT_FALSE(TakeErrors().empty());
    renderer->RefindHalos();
    Frame();
    EXPECT_EQ(std::count(renderer->halos.begin(), renderer->halos.end(), Ref<LightHalo>(&stranger)), 0);
}

TEST_F(LightHaloRendererTest, AHaloEnabledBeforeItsStartKeepsWhatTheEnableWrote) {
    LightHalo& halo = SpawnHalo({0, 0, 10}, "neverCull: true, tint: [1, 1, 1, 0]");
    // Its enable ran before its start and wrote the occlusion record, which the start keeps.
    EXPECT_FLOAT_EQ(halo.occlusion.cullTimer, static_cast<float>(renderer->cullDelay));
    RunFrames(1);
    EXPECT_FLOAT_EQ(halo.occlusion.cullTimer, static_cast<float>(renderer->cullDelay));
    EXPECT_EQ(halo.occlusion.cullState, HaloCullState::NeverCulled);
    EXPECT_FLOAT_EQ(halo.angleThreshold, 0.5f);
    EXPECT_FLOAT_EQ(halo.baseIntensity, 0.004f) << "a dark halo keeps its boosts finite";
    halo.SetActiveState(true);
    EXPECT_EQ(halo.occlusion.cullState, HaloCullState::Active);
}

TEST_F(LightHaloRendererTest, TheOcclusionPassWrapsWhenTheListHasShrunk) {
    std::vector<Ref<LightHalo>> halos;
    for (int i = 0; i < 20; ++i) {
        halos.emplace_back(&SpawnHalo({static_cast<float>(i), 0, 10}, "raycastOcclusion: true"));
    }
    Spawn("name: Wall\nposition: [0, 0, 5]\nBoxCollider: {size: [100, 100, 1]}");
    Frame();
    Frame();
    // The passes of the physics steps have moved the cursor on; this one tests fifteen from there.
    const std::size_t from = LightHaloRenderer::OcclusionCursor();
    renderer->RunOcclusionPass();
    EXPECT_EQ(LightHaloRenderer::OcclusionCursor(), from + 15 < 20 ? from + 15 : 0u);
    for (const Ref<LightHalo>& halo : halos) {
        EXPECT_TRUE(halo->occlusion.occluded) << "behind the wall";
    }
    for (int i = 0; i < 15; ++i) {
        Destroy(&halos[static_cast<std::size_t>(i)]->GetGameObject());
    }
    Frame();
    Frame();
    ASSERT_EQ(renderer->halos.size(), 5u);
    renderer->RunOcclusionPass(); // the cursor stood beyond the end: it starts again at the first
    EXPECT_EQ(LightHaloRenderer::OcclusionCursor(), 0u);
    for (std::size_t i = 15; i < halos.size(); ++i) {
        EXPECT_TRUE(halos[i]->occlusion.occluded) << "behind the wall";
    }
}

// A machine's lamp is tested by its machine while the player drives it; left standing with its lamps lit, the
// machine tests nothing, and the renderer's own pass hides the lamp behind a wall all the same.
TEST_F(LightHaloRendererTest, ALampWhoseOwnerNoLongerTestsItIsTestedByThePass) {
    LightHalo& lamp = SpawnHalo({0, 0, 10}, "raycastOcclusion: true, ownerDrivesOcclusion: true");
    Frame();
    Frame();
    ASSERT_FALSE(lamp.occlusion.occluded);
    Spawn("name: Wall\nposition: [0, 0, 5]\nBoxCollider: {size: [10, 10, 1]}");
    // Its owner tests it every frame: the pass leaves it to the owner, whose word stands.
    for (int frame = 0; frame < 5; ++frame) {
        lamp.UpdateOcclusion();
        lamp.occlusion.occluded = false;
        Frame();
        EXPECT_FALSE(lamp.occlusion.occluded) << "tested by its owner";
    }
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    EXPECT_TRUE(lamp.occlusion.occluded) << "left to the pass, behind the wall";
}

TEST_F(LightHaloRendererTest, TakingANewCameraHidesAtOnceWhatItCannotSee) {
    LightHalo& halo = SpawnHalo({0, 0, 10}, "raycastOcclusion: true");
    Spawn("name: Wall\nposition: [0, 0, 15]\nBoxCollider: {size: [10, 10, 1]}");
    Frame();
    Frame();
    EXPECT_FALSE(halo.occlusion.occluded);
    GameObject& behind = Spawn("name: Behind\nposition: [0, 0, 30]\nrotation: [0, 180, 0]\nCamera: {}\n");
    renderer->SetCamera(behind.GetComponent<Camera>());
    EXPECT_TRUE(halo.occlusion.occluded);
    EXPECT_EQ(halo.occlusion.fade, 0);
}

} // namespace
} // namespace sitework::test

namespace sitework::test {
namespace {

/// The game's environment at noon, with the halo renderer, and a camera that turns to the sun.
class SunHaloTest : public EngineTest {
protected:
    SunHaloTest() {
        Spawn("name: Camera\ntag: MainCamera\nCamera: {fieldOfView: 60, farClipPlane: 2000, cullingMask: "
              "-1073741825}\n");
        environment = Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
        renderer = Instantiate(Resources::LoadPrefab("world/halos/light_halos"))->GetComponent<LightHaloRenderer>();
        RunFrames(3);
        // As a game starts: its upkeep runs from the managers' activation on.
        renderer->StartCoroutine(renderer->PrepareAll());
        RunFrames(1);
        environment->SetTimeOfDay(0.5f);
        RunFrames(2);
        sun = GameObject::Find("Environment/Sun Halo")->GetComponent<LightHalo>();
        Camera::Main()->GetTransform().LookAt(sun->GetTransform().Position());
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            RunFrames(1);
            renderer->Render();
        }
    }

    Ref<EnvironmentController> environment;
    Ref<LightHaloRenderer> renderer;
    Ref<LightHalo> sun;
};

TEST_F(SunHaloTest, TheSunGlowsWhereItStandsByDayAndFadesBehindAWall) {
    Frames(10);
    EXPECT_TRUE(sun->visible);
    EXPECT_GT(sun->GetIntensity(), 0.5f) << "the full strength of a clear noon";
    EXPECT_GT(sun->occlusion.fade, 0.9f);
    CapturePicture("sun_halo");

    const Vector3 toSun = (sun->GetTransform().Position() - Camera::Main()->GetTransform().Position()).Normalized();
    Spawn(fmt::format("name: Wall\nposition: [{}, {}, {}]\nBoxCollider: {{size: [40, 40, 1]}}\n", toSun.x * 20,
                      toSun.y * 20, toSun.z * 20));
    Frames(60);
    EXPECT_TRUE(sun->occlusion.occluded);
    EXPECT_LT(sun->occlusion.fade, 0.05f);
}

} // namespace
} // namespace sitework::test
