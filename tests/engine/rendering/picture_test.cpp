#include "engine/canvas/canvas_atlas.h"
#include "engine/rendering/canvas_draw_list.h"
#include "engine/rendering/draw_list.h"
#include "engine/rendering/draw_submitter.h"
#include "engine/rendering/frame_capture.h"
#include "engine/rendering/frame_uniforms.h"
#include "engine/rendering/gpu/driver_release.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/gpu/gpu_render_target.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine/rendering/gpu/kept_instances.h"
#include "engine/rendering/render_system.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/particle_renderer.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/screen.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

namespace sitework {
namespace {

constexpr int kSize = 64;

engine::RunSettings SmallScreen() {
    engine::RunSettings settings;
    settings.width = kSize;
    settings.height = kSize;
    return settings;
}

/// A quad of one colour on an overlay.
void AddQuad(engine::CanvasDrawList& list, const Rect& area, Color32 color) {
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({area.Min(), {0, 0}, color});
    list.vertices.push_back({{area.XMax(), area.y}, {1, 0}, color});
    list.vertices.push_back({{area.x, area.YMax()}, {0, 1}, color});
    list.vertices.push_back({area.Max(), {1, 1}, color});
    const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    list.batches.push_back({firstIndex, 6});
}

/// A black screen of 64 x 64 pixels, to draw on and read back.
class PictureTest : public test::EngineTest {
protected:
    PictureTest() : EngineTest(SmallScreen()) {
        camera = &GameObject::Create("Camera").AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
    }

    static Color32 At(const Texture2D& picture, int x, int y) { return picture.GetPixel32(x, y); }

    /// A picture of one pixel in one colour, sent to the device.
    static std::shared_ptr<Texture2D> PlainPicture(Color32 color) {
        auto texture = std::make_shared<Texture2D>(1, 1);
        texture->SetPixel32(0, 0, color);
        texture->Apply();
        return texture;
    }

    /// Six red boards of one material 3 m ahead, each its own mesh, left to right; only the first two are out.
    struct Boards {
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<GameObject*> objects;
    };
    static Boards SixBoards() {
        const auto material = std::make_shared<Material>(Shader::Find("unlit"));
        material->SetColor(Color::Red());
        Boards boards;
        for (int i = 0; i < 6; ++i) {
            boards.meshes.push_back(std::make_shared<Mesh>());
            GameObject& object = GameObject::Create("Board");
            object.GetTransform().SetPosition({0, 0, 3});
            object.AddComponent<MeshFilter>().SetSharedMesh(boards.meshes.back());
            object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
            object.SetActive(i < 2);
            boards.objects.push_back(&object);
        }
        return boards;
    }

    /// Whether `picture` shows red where the boards' plane is at `x`.
    bool ShowsRedAt(const Texture2D& picture, float x) const {
        const Vector3 screen = camera->WorldToScreenPoint({x, 0, 3});
        return picture.GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y)).r > 200;
    }

    /// A cube straight ahead of the cameras, on a layer of its own.
    static void AddCube(std::string_view shader, const Color& color, float distance, float size, int layer) {
        GameObject& object = CreatePrimitive(PrimitiveType::Cube);
        object.GetTransform().SetPosition({0, 0, distance});
        object.GetTransform().SetLocalScale(Vector3::One() * size);
        object.SetLayer(layer);
        auto material = std::make_shared<Material>(Shader::Find(shader));
        material->SetColor(color);
        object.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    }

    /// A camera that draws after the first, seeing one layer.
    static Camera& AddCamera(const char* name, CameraClearFlags clear, int layer, float depth) {
        Camera& added = GameObject::Create(name).AddComponent<Camera>();
        added.SetClearFlags(clear);
        added.SetBackgroundColor(Color::Black());
        added.SetCullingMask(1 << layer);
        added.SetDepth(depth);
        return added;
    }

    Camera* camera = nullptr;
};

TEST_F(PictureTest, OverlaysClipToRoundedCornersTakeMasksAndAlphaTexturesWithRowZeroAtTheBottom) {
    auto list = std::make_shared<engine::CanvasDrawList>();
    AddQuad(*list, {0, 0, 32, 32}, {255, 255, 255, 255});
    list->batches.back().clip = Rect{0, 0, 32, 32};
    list->batches.back().clipRadius = 12;

    AddQuad(*list, {32, 0, 32, 32}, {255, 0, 0, 255});
    auto glyphs = std::make_shared<Texture2D>(1, 1, TextureFormat::Alpha8);
    glyphs->SetPixel32(0, 0, {0, 0, 0, 128});
    glyphs->Apply();
    list->batches.back().texture = glyphs;

    AddQuad(*list, {0, 32, 64, 32}, {0, 255, 0, 255});
    auto mask = std::make_shared<Texture2D>(2, 1);
    mask->SetFilterMode(FilterMode::Point);
    mask->SetPixel32(0, 0, {0, 0, 0, 255});
    mask->Apply();
    list->batches.back().mask = mask;
    list->batches.back().maskRect = {0, 32, 64, 32};

    bool drawn = false;
    list->beforeDraw = [&drawn] { drawn = true; };
    engine::SubmitOverlay(list);
    RunFrames(1);
    EXPECT_FALSE(drawn) << "a headless frame draws nothing nobody asked to see";
    EXPECT_EQ(engine::LastFrameStats().drawCalls, 3);

    const auto picture = engine::CaptureScreen();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(At(*picture, 16, 16), Color32(255, 255, 255, 255)) << "the white square is at the bottom left";
    EXPECT_EQ(At(*picture, 31, 16), Color32(255, 255, 255, 255)) << "its edge is not rounded";
    EXPECT_EQ(At(*picture, 0, 0).r, 0) << "its corner is";
    const Color32 halfRed = At(*picture, 48, 16);
    EXPECT_NEAR(halfRed.r, 128, 3) << "an Alpha8 texture is white with that alpha";
    EXPECT_EQ(halfRed.g, 0);
    EXPECT_EQ(At(*picture, 8, 48).g, 255) << "the mask lets the left half through";
    EXPECT_EQ(At(*picture, 56, 48).g, 0) << "and not the right";
}

TEST_F(PictureTest, OverlaysStreamedInOneFrameEachDrawTheirOwnVerticesAtTheirOwnPlacement) {
    // Each list lies in the frame's streams after the one before it, its vertices and its placement alike.
    struct Quad {
        Rect area;
        Vector3 placement;
        Color32 color;
    };
    const std::array<Quad, 3> quads{{{{0, 0, 16, 16}, {0, 0, 0}, {255, 0, 0, 255}},
                                     {{0, 0, 8, 8}, {16, 16, 0}, {0, 255, 0, 255}},
                                     {{16, 16, 16, 16}, {16, 16, 0}, {0, 0, 255, 255}}}};
    for (const Quad& quad : quads) {
        auto list = std::make_shared<engine::CanvasDrawList>();
        AddQuad(*list, quad.area, quad.color);
        engine::SubmitOverlay(list, 0, Matrix4x4::Translate(quad.placement));
    }
    RunFrames(1);
    const auto picture = engine::CaptureScreen();
    EXPECT_EQ(At(*picture, 8, 8), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*picture, 20, 20), Color32(0, 255, 0, 255)) << "the small quad, moved by its placement";
    EXPECT_EQ(At(*picture, 28, 28), Color32(0, 0, 0, 255)) << "beyond the small quad";
    EXPECT_EQ(At(*picture, 40, 40), Color32(0, 0, 255, 255));
}

TEST_F(PictureTest, AnOverlayDrawnUnchangedIsKeptOnTheDeviceAndStillFollowsItsPlacement) {
    camera->SetBackgroundColor(Color::Black());
    const Color32 red(255, 0, 0, 255);
    const Color32 green(0, 255, 0, 255);
    const Color32 black(0, 0, 0, 255);
    auto steady = std::make_shared<engine::CanvasDrawList>();
    AddQuad(*steady, {0, 0, 32, 32}, red);
    struct Frame {
        std::string_view what;
        Vector2 offset;
        Color32 left, right;
    };
    const Frame frames[] = {{"sent", {}, red, black},
                            {"kept", {}, red, black},
                            {"drawn from what was kept", {}, red, black},
                            {"moved", {32, 0}, black, red},
                            {"moved back", {}, red, black}};
    std::vector<std::size_t> kept;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        engine::SubmitOverlay(steady, 0, Matrix4x4::Translate({frame.offset.x, frame.offset.y, 0}));
        RunFrames(1);
        const auto picture = engine::CaptureScreen();
        kept.push_back(engine::RenderSystem::Get().KeptCanvasLists());
        EXPECT_EQ(At(*picture, 16, 16), frame.left);
        EXPECT_EQ(At(*picture, 48, 16), frame.right);
    }
    EXPECT_EQ(kept, (std::vector<std::size_t>{0, 1, 1, 1, 1})) << "kept from its second frame on";

    // A new list in its place, even at the same address, is sent as it is.
    steady.reset();
    auto other = std::make_shared<engine::CanvasDrawList>();
    AddQuad(*other, {0, 0, 32, 32}, green);
    for (int frame = 0; frame < 3; ++frame) {
        engine::SubmitOverlay(other);
        RunFrames(1);
        EXPECT_EQ(At(*engine::CaptureScreen(), 16, 16), green) << frame;
    }
    EXPECT_EQ(engine::RenderSystem::Get().KeptCanvasLists(), 1u) << "the old list was let go";
}

TEST_F(PictureTest, OverlaysKeptOnTheDeviceDrawOneAfterAnotherWithoutABindAndEachShowsItselfAsTheirStorageIsMadeAnew) {
    camera->SetBackgroundColor(Color::Black());
    // Squares of four pixels in rows of sixteen, each a list of its own with a colour of its own.
    constexpr int kLists = 80;
    std::vector<std::shared_ptr<engine::CanvasDrawList>> lists;
    const auto colorOf = [](int i) {
        return Color32(static_cast<std::uint8_t>(40 + 2 * i), static_cast<std::uint8_t>(255 - 3 * i), 128, 255);
    };
    for (int i = 0; i < kLists; ++i) {
        auto& list = lists.emplace_back(std::make_shared<engine::CanvasDrawList>());
        AddQuad(*list, {0, 0, 4, 4}, colorOf(i));
    }
    const auto placementOf = [](int i) {
        return Vector3(static_cast<float>(i % 16 * 4), static_cast<float>(i / 16 * 4), 0);
    };
    int changes = 0;
    const auto draw = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine::SubmitOverlay(lists[static_cast<std::size_t>(i)], 0, Matrix4x4::Translate(placementOf(i)));
        }
        RunFrames(1);
        for (int i = 0; i < count; ++i) {
            engine::SubmitOverlay(lists[static_cast<std::size_t>(i)], 0, Matrix4x4::Translate(placementOf(i)));
        }
        const int before = engine::GpuDevice::stateChanges;
        const auto picture = engine::CaptureScreen();
        changes = engine::GpuDevice::stateChanges - before;
        for (int i = 0; i < kLists; ++i) {
            const Vector3 at = placementOf(i);
            EXPECT_EQ(At(*picture, static_cast<int>(at.x) + 2, static_cast<int>(at.y) + 2),
                      i < count ? colorOf(i) : Color32(0, 0, 0, 255))
                << "square " << i << " of " << count;
        }
    };
    for (int frame = 0; frame < 3; ++frame) {
        draw(2);
    }
    const int two = changes;
    for (int frame = 0; frame < 3; ++frame) {
        draw(6);
    }
    EXPECT_EQ(changes, two) << "four more lists kept, and not one more change";
    // More lists than the storage has room for come in beside those kept: it is made anew, and every list shows.
    for (int frame = 0; frame < 3; ++frame) {
        draw(kLists);
    }
    EXPECT_EQ(engine::RenderSystem::Get().KeptCanvasLists(), static_cast<std::size_t>(kLists));
    // Lists that go leave the others as they were.
    for (int frame = 0; frame < 2; ++frame) {
        draw(kLists / 2);
    }
    EXPECT_EQ(engine::RenderSystem::Get().KeptCanvasLists(), static_cast<std::size_t>(kLists / 2));
}

TEST_F(PictureTest, AnOverlayKeepsItsOwnProgramWhenShadersAreCompiledBetweenItsFrames) {
    // As on the main menu, where no camera draws before the overlays.
    DestroyImmediate(&camera->GetGameObject());
    camera = nullptr;
    auto list = std::make_shared<engine::CanvasDrawList>();
    AddQuad(*list, {0, 0, 64, 64}, {255, 0, 0, 255});
    engine::SubmitOverlay(list);
    RunFrames(1);
    EXPECT_EQ(At(*engine::CaptureScreen(), 32, 32), Color32(255, 0, 0, 255));

    // As the main menu warms up the game's shaders while it shows.
    Shader::WarmupAllShaders();
    engine::SubmitOverlay(list);
    RunFrames(1);
    EXPECT_EQ(At(*engine::CaptureScreen(), 32, 32), Color32(255, 0, 0, 255));
}

TEST_F(PictureTest, TheCanvasAtlasKeepsItsPixelsOnTheDeviceAndDrawsThemAgainForANewContext) {
    camera->SetBackgroundColor(Color::White());
    engine::CanvasAtlas atlas;
    struct Shown {
        std::string_view what;
        Color32 color;
        engine::AtlasEntry entry;
        Color32 tint{255, 255, 255, 255}; ///< What the vertices take, as the interface tints a white picture.
        bool besideLast = false;          ///< Drawn in the call of the one before, as that call's `alphaPage`.
    };
    std::vector<Shown> shown;
    int redrawn = 0;
    const auto solid = [](int side, Color32 color) { return engine::Bitmap(side, side, color); };
    shown.push_back({"on the first page in colour", {255, 0, 0, 255}, atlas.Add(solid(20, {255, 0, 0, 255}), [&] {
                         ++redrawn;
                         return solid(20, {255, 0, 0, 255});
                     })});
    // The canvas draws a page of alpha beside a page in colour in one call, as its batcher joins them.
    shown.push_back({"white, on the first page, in the call of the one before",
                     {0, 0, 255, 255},
                     atlas.Add(solid(12, {255, 255, 255, 255})),
                     {0, 0, 255, 255},
                     true});
    ASSERT_EQ(shown.back().entry.texture, atlas.FirstPage());
    for (int i = 0; i < 25; ++i) {
        atlas.Add(solid(384, {0, 0, 255, 255}));
    }
    shown.push_back({"on an overflow page", {0, 0, 255, 255}, atlas.Add(solid(384, {0, 0, 255, 255}))});
    ASSERT_NE(shown.back().entry.texture, atlas.FirstPage());
    shown.push_back({"with a texture of its own", {0, 255, 0, 255}, atlas.Add(solid(400, {0, 255, 0, 255}))});
    // White, so its texture holds the alpha alone and reads as white with it: the vertices' colour shows.
    shown.push_back({"white, with a texture of its own",
                     {0, 0, 255, 255},
                     atlas.Add(solid(400, {255, 255, 255, 255})),
                     {0, 0, 255, 255}});
    EXPECT_EQ(shown.back().entry.texture->Format(), TextureFormat::Alpha8);
    // Past everything placed on the first page: never set, so transparent, and the white behind it shows.
    shown.push_back({"nowhere", {255, 255, 255, 255}, {atlas.FirstPage(), {0.99f, 0.01f, 0, 0}, 1, 1}});
    for (const Shown& each : shown) {
        EXPECT_FALSE(each.entry.texture->HoldsPixels()) << each.what;
    }

    // Each entry fills a square of its own, four to a row, sampled at its middle.
    const auto draw = [&] {
        atlas.Upload();
        auto list = std::make_shared<engine::CanvasDrawList>();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Rect area{16.0f * static_cast<float>(i % 4), 16.0f * static_cast<float>(i / 4), 16, 16};
            const Vector2 middle =
                shown[i].entry.uv.Center() + Vector2{shown[i].besideLast ? engine::kAlphaPageU : 0, 0};
            const auto first = static_cast<std::uint32_t>(list->vertices.size());
            for (const Vector2 corner :
                 {area.Min(), Vector2{area.XMax(), area.y}, Vector2{area.x, area.YMax()}, area.Max()}) {
                list->vertices.push_back({corner, middle, shown[i].tint});
            }
            const auto firstIndex = static_cast<std::uint32_t>(list->indices.size());
            list->indices.insert(list->indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
            if (shown[i].besideLast) {
                list->batches.back().alphaPage = shown[i].entry.texture;
                list->batches.back().indexCount += 6;
            } else {
                list->batches.push_back({firstIndex, 6, shown[i].entry.texture});
            }
        }
        engine::SubmitOverlay(list);
        RunFrames(1);
        const auto picture = engine::CaptureScreen();
        EXPECT_EQ(engine::LastFrameStats().drawCalls, static_cast<int>(list->batches.size()));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const int x = 16 * static_cast<int>(i % 4) + 8;
            const int y = 16 * static_cast<int>(i / 4) + 8;
            EXPECT_EQ(At(*picture, x, y), shown[i].color) << shown[i].what;
        }
    };
    draw();
    EXPECT_EQ(redrawn, 1) << "nothing waited in main memory: the first copy is drawn from the sources";

    // A later picture goes up as a block of its own.
    shown.push_back({"added after the first draw", {255, 255, 0, 255}, atlas.Add(solid(8, {255, 255, 0, 255}))});
    draw();
    EXPECT_EQ(redrawn, 1);

    // A new context holds nothing of the old one's: every page is drawn again from its pictures' sources.
    engine::GpuDevice::Forget();
    engine::GpuDevice::Require();
    draw();
    EXPECT_EQ(redrawn, 2);
    draw();
    EXPECT_EQ(redrawn, 2) << "once";
}

TEST_F(PictureTest, ATargetMadeAsAMaterialFirstSamplesItLeavesTheRestOfThePassDrawingIntoTheScene) {
    // As in the first picture of a headless run, where the reflection cube is made on the device as the first lit
    // surface samples it: the draws after it still land on the screen.
    camera->SetBackgroundColor(Color::Black());
    const auto sampled = std::make_shared<Material>(Shader::Find("unlit"));
    sampled->SetTexture("mainTexture", std::make_shared<RenderTexture>(8, 8));
    const auto red = std::make_shared<Material>(Shader::Find("unlit")); // after the sampling one, as it came later
    red->SetColor(Color::Red());
    const auto place = [](const std::shared_ptr<Material>& material, float x) {
        GameObject& object = CreatePrimitive(PrimitiveType::Cube);
        object.GetTransform().SetPosition({x, 0, 4});
        object.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    };
    place(sampled, -1);
    place(red, 1);
    RunFrames(1);
    const auto picture = engine::CaptureScreen();
    EXPECT_EQ(At(*picture, 46, 32), Color32(255, 0, 0, 255)) << "the red cube, drawn after the target was made";
    EXPECT_EQ(At(*picture, 18, 32), Color32(0, 0, 0, 255)) << "the sampled target is transparent black";
}

TEST_F(PictureTest, APictureReadAfterTheScreenChangedSizeInTheFrameIsDrawnAtTheSizeItHasNow) {
    camera->SetBackgroundColor(Color::Red());
    RunFrames(1);
    Texture2D drawn(kSize, kSize);
    drawn.ReadPixels({0, 0, kSize, kSize}, 0, 0); // draws the frame for it, as the screen is now
    ASSERT_EQ(At(drawn, kSize / 2, kSize / 2), Color32(255, 0, 0, 255));

    // A resolution level applied after the frame was drawn, and a picture taken later in the same frame.
    Screen::SetResolution(2 * kSize, kSize / 2);
    Texture2D wide(2 * kSize, kSize / 2);
    wide.ReadPixels({0, 0, 2 * kSize, kSize / 2}, 0, 0);
    EXPECT_EQ(At(wide, 2 * kSize - 2, kSize / 4), Color32(255, 0, 0, 255)) << "beyond the width drawn before";
    const auto picture = engine::CaptureScreen();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 2 * kSize);
    EXPECT_EQ(picture->Height(), kSize / 2);
    EXPECT_EQ(At(*picture, 2 * kSize - 2, kSize / 4), Color32(255, 0, 0, 255));
}

/// A screen without a pixel, as a minimised window may leave it, with a camera that would draw on it.
class EmptyScreenTest : public test::EngineTest {
protected:
    static engine::RunSettings NoPixels() {
        engine::RunSettings settings;
        settings.width = 0;
        settings.height = 0;
        return settings;
    }

    EmptyScreenTest() : EngineTest(NoPixels()) {
        GameObject::Create("Camera").AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
        CreatePrimitive(PrimitiveType::Cube).GetTransform().SetPosition({0, 0, 4});
    }
};

TEST_F(EmptyScreenTest, ReadingItGivesNoPictureAndSavingItSaysSoWithoutAFile) {
    RunFrames(1);
    int bands = 0;
    engine::RenderSystem::Get().ReadScreen([&](const engine::RenderSystem::ScreenBand&) { ++bands; });
    EXPECT_EQ(bands, 0);
    EXPECT_EQ(engine::CaptureScreen(), nullptr);
    Texture2D copy(4, 4);
    copy.ReadPixels({0, 0, 4, 4});
    EXPECT_EQ(copy.GetPixel32(1, 1), Color32(0, 0, 0, 0)) << "nothing read into it";

    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "empty_screen" / "shot.png";
    EXPECT_THROW(engine::SaveScreenshot(file), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(file));
    RunFrames(1);
}

TEST_F(PictureTest, ACameraDrawsIntoItsTargetAndReadingBackKeepsRowZeroAtTheBottom) {
    const auto target = std::make_shared<RenderTexture>(8, 8);
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color::Red());
    camera->SetViewportRect({0, 0, 1, 0.5f});
    camera->SetEnabled(false); // draws when asked, enabled or not
    camera->Render();

    RenderTexture::SetActive(target);
    Texture2D copy(8, 8);
    copy.ReadPixels({-2, 0, 12, 8});
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(copy.GetPixel32(3, 0), Color32(255, 0, 0, 255)) << "the lower half is the camera's";
    EXPECT_EQ(copy.GetPixel32(3, 7), Color32(0, 0, 0, 0)) << "the upper half is as new";
}

TEST_F(PictureTest, TheScreenIsBlackWhereNoCameraClearsItAndTheFadeCoversThePictureOfItsOwnFrame) {
    WriteContent("shaders/fade.shader", R"(// The scene's picture under the fade colour.
#pragma queue overlay
#pragma depth_write off
#pragma depth_test off
#pragma cull off
#pragma default fadeColor 0 0 0 0
#include "include/common.glsl"
VARYING vec2 uv;
#ifdef VERTEX
void main() {
    uv = inUv0;
    gl_Position = vec4(inUv0 * 2.0 - 1.0, 0.0, 1.0);
}
#else
uniform sampler2D sceneColor;
uniform vec4 fadeColor;
void main() { outColor = vec4(mix(texture(sceneColor, uv).rgb, fadeColor.rgb, fadeColor.a), 1.0); }
#endif
)");
    const auto fade = std::make_shared<Material>(Shader::Find("fade"));
    RenderSettings::Current().postEffects = fade;
    // Each frame: the camera's colour over a share of the screen from `x`, under a blue fade of `fade`.
    constexpr CameraClearFlags kColor = CameraClearFlags::SolidColor;
    const struct {
        const char* what;
        Color background;
        float x;
        float width;
        CameraClearFlags clear;
        float fade;
        Color32 left;
        Color32 right;
    } frames[] = {
        {"all red", Color::Red(), 0, 1, kColor, 0, {255, 0, 0}, {255, 0, 0}},
        {"green on the left half, black beside it", Color::Green(), 0, 0.5f, kColor, 0, {0, 255, 0}, {0, 0, 0}},
        {"only depth cleared, black", Color::Green(), 0, 1, CameraClearFlags::Depth, 0, {0, 0, 0}, {0, 0, 0}},
        {"all green, half faded to blue", Color::Green(), 0, 1, kColor, 0.5f, {0, 128, 128}, {0, 128, 128}},
        {"the next frame's red under the same fade", Color::Red(), 0, 1, kColor, 0.5f, {128, 0, 128}, {128, 0, 128}},
        {"red on the right half, faded", Color::Red(), 0.5f, 0.5f, kColor, 0.5f, {0, 0, 128}, {128, 0, 128}},
    };
    for (const auto& frame : frames) {
        camera->SetBackgroundColor(frame.background);
        camera->SetViewportRect({frame.x, 0, frame.width, 1});
        camera->SetClearFlags(frame.clear);
        fade->SetColor("fadeColor", {0, 0, 1, frame.fade});
        RunFrames(1);
        const std::shared_ptr<Texture2D> picture = engine::CaptureScreen();
        for (const auto& [x, expected] : {std::pair{kSize / 4, frame.left}, std::pair{kSize * 3 / 4, frame.right}}) {
            const Color32 seen = At(*picture, x, kSize / 2);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
            EXPECT_TRUE(near(seen.r, expected.r) && near(seen.g, expected.g) && near(seen.b, expected.b) &&
                        near(seen.a, expected.a))
                << frame.what << ", at x " << x << ": " << int{seen.r} << " " << int{seen.g} << " " << int{seen.b}
                << " " << int{seen.a};
        }
    }
    RenderSettings::Current().postEffects = nullptr;
}

TEST_F(PictureTest, CopiesTakeTheirOwnInstanceVectorAndWorldCanvasesStandInTheScene) {
    camera->SetBackgroundColor(Color::Black());
    const auto unlit = std::make_shared<Material>(Shader::Find("unlit"));
    const Matrix4x4 copies[] = {Matrix4x4::TRS({-1, -1, 5}, Quaternion::Identity(), Vector3::One()),
                                Matrix4x4::TRS({1, -1, 5}, Quaternion::Identity(), Vector3::One())};
    MaterialPropertyBlock colors;
    const Vector4 perCopy[] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    colors.SetVectorArray("color", perCopy);
    const auto buffer = std::make_shared<CommandBuffer>();
    buffer->DrawMeshInstanced(PrimitiveMesh(PrimitiveType::Quad), copies, unlit, 0, &colors);
    camera->AddCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);

    auto sign = std::make_shared<engine::CanvasDrawList>();
    AddQuad(*sign, {-1.5f, 0.5f, 3, 1}, {0, 0, 255, 255});
    engine::SubmitWorldCanvas(sign, Matrix4x4::Translate({0, 0, 5}), 0);
    RunFrames(1);

    const auto picture = engine::CaptureScreen();
    const auto at = [&](const Vector3& world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return picture->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    EXPECT_EQ(at({-1, -1, 5}), Color32(255, 0, 0, 255));
    EXPECT_EQ(at({1, -1, 5}), Color32(0, 255, 0, 255));
    EXPECT_EQ(at({0, 1, 5}), Color32(0, 0, 255, 255));
}

TEST_F(PictureTest, ACameraWithoutShadowCastersOfItsOwnShowsNoneOfAnotherCamerasShadows) {
    // A slanting sun, and a cube a metre over a floor, seen from above; a second camera in the same place sees only a
    // second floor, on a layer of its own, which casts no shadow, and draws it over the first.
    GameObject::Create("Sun").AddComponent<Light>().GetTransform().SetRotation(Quaternion::Euler(60, 0, 0));
    camera->GetTransform().SetPosition({0, 10, 0});
    camera->GetTransform().LookAt({0, 0, 0}, Vector3::Forward());
    camera->SetCullingMask(1);
    CreatePrimitive(PrimitiveType::Plane);
    CreatePrimitive(PrimitiveType::Cube).GetTransform().SetPosition({0, 1.5f, 0});
    GameObject& over = GameObject::Create("Over");
    over.GetTransform().SetPosition({0, 10, 0});
    over.GetTransform().LookAt({0, 0, 0}, Vector3::Forward());
    Camera& second = over.AddComponent<Camera>();
    second.SetClearFlags(CameraClearFlags::Depth);
    second.SetDepth(1);
    second.SetCullingMask(1 << 3);
    GameObject& secondFloor = CreatePrimitive(PrimitiveType::Plane);
    secondFloor.SetLayer(3);
    secondFloor.GetComponent<Renderer>()->SetShadowCastingMode(ShadowCastingMode::Off);

    const auto red = [&](const Vector3& world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return engine::CaptureScreen()->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y)).r;
    };
    const Vector3 shaded{0, 0, 1.2f};
    const Vector3 lit{0, 0, -1.2f};
    second.SetEnabled(false);
    RunFrames(1);
    ASSERT_LT(red(shaded) + 40, red(lit)) << "the cube's shadow";
    second.SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(red(shaded), red(lit)) << "the second floor has nothing over it";
}

TEST_F(PictureTest, ADrawThatLooksUpNoShadowTakesOneVariantHoweverSoftTheSunsShadowsAre) {
    const QualitySettings before = QualitySettings::Current();
    QualitySettings::Current().shadows = ShadowQuality::Soft;
    GameObject::Create("Sun").AddComponent<Light>().GetTransform().SetRotation(Quaternion::Euler(60, 0, 0));
    const auto shader = std::make_shared<Shader>("lit surface", "#include \"include/lit_surface.glsl\"\n");
    const auto material = std::make_shared<Material>(shader);
    // A cube that takes the sun's shadow and one that does not, seen by a camera with shadows and by one without.
    for (const bool receives : {true, false}) {
        GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
        cube.GetTransform().SetPosition({receives ? -1.0f : 1.0f, 0, 4});
        cube.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        cube.GetComponent<Renderer>()->SetReceiveShadows(receives);
    }
    Camera& plain = GameObject::Create("Plain").AddComponent<Camera>();
    plain.SetRendersShadows(false);
    plain.SetClearFlags(CameraClearFlags::Depth);
    plain.SetDepth(1);
    RunFrames(1);
    engine::CaptureScreen();
    EXPECT_EQ(engine::GpuShader::Variants(*shader), 2u) << "the shadowed draw's, and one for every draw without";
    QualitySettings::Current() = before;
}

TEST_F(PictureTest, AGlossySurfaceMirrorsTheHorizonUntilTheCubeIsShownAndThenTheCubeWithTheSameProgram) {
    const auto shader = std::make_shared<Shader>("lit surface", "#include \"include/lit_surface.glsl\"\n");
    const auto material = std::make_shared<Material>(shader);
    material->SetColor(Color::Black()); // what shows is only what it mirrors
    material->SetFloat("gloss", 1);
    GameObject& board = CreatePrimitive(PrimitiveType::Quad);
    board.GetTransform().SetPosition({0, 0, 2});
    board.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    const auto red = std::make_shared<Cubemap>(4);
    for (int face = 0; face < Cubemap::kFaces; ++face) {
        red->SetPixels32(std::vector<Color32>(16, Color32(255, 0, 0, 255)), face);
    }
    red->Apply();
    Shader::Globals().SetTexture("reflectionCube", red);
    const auto middle = [] { return engine::CaptureScreen()->GetPixel32(32, 32); };

    RunFrames(1);
    const Color32 horizon = middle();
    EXPECT_GT(horizon.b, horizon.r) << "the sky's horizon, blue over the ground's brown, while no cube is shown";
    Shader::Globals().SetFloat("reflectionShown", 1);
    RunFrames(1);
    const Color32 mirrored = middle();
    EXPECT_GT(mirrored.r, 2 * mirrored.b + 10) << "the red cube";
    Shader::Globals().SetFloat("reflectionShown", 0);
    RunFrames(1);
    EXPECT_EQ(middle(), horizon);
    EXPECT_EQ(engine::GpuShader::Variants(*shader), 1u) << "a value chooses, not a keyword";
}

TEST_F(PictureTest, AGlossySurfaceDrawnIntoTheCubeThatItMirrorsShowsTheHorizonThereWithTheCamerasOwnValues) {
    const auto shader = std::make_shared<Shader>("lit surface", "#include \"include/lit_surface.glsl\"\n");
    const auto material = std::make_shared<Material>(shader);
    material->SetColor(Color::Black());
    material->SetFloat("gloss", 1);
    GameObject& board = CreatePrimitive(PrimitiveType::Quad);
    board.GetTransform().SetPosition({0, 0, 2});
    board.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    RunFrames(1);
    const Color32 horizon = engine::CaptureScreen()->GetPixel32(32, 32);

    // The cube is the one mirrored, and the camera that draws its faces stands where the screen's does.
    const auto cube = std::make_shared<RenderTexture>(kSize, kSize, TextureDimension::Cube);
    Shader::Globals().SetTexture("reflectionCube", cube);
    Shader::Globals().SetFloat("reflectionShown", 1);
    Camera& mirror = GameObject::Create("Mirror").AddComponent<Camera>();
    mirror.SetClearFlags(CameraClearFlags::SolidColor);
    mirror.SetEnabled(false);
    auto values = std::make_shared<MaterialPropertyBlock>();
    values->SetFloat("reflectionShown", 0);
    mirror.SetGlobalValues(values);
    mirror.RenderToCubemap(cube, 1 << 4);
    camera->Render();
    Texture2D ahead(kSize, kSize);
    Graphics::CopyTexture(*cube, {0, 0, kSize, kSize, 4}, ahead);
    const Color32 face = ahead.GetPixel32(32, 32);
    EXPECT_GT(face.b, face.r) << "the horizon, not the black of a cube that is being drawn into";
    EXPECT_NEAR(face.r, horizon.r, 3);
    EXPECT_NEAR(face.g, horizon.g, 3);
    EXPECT_NEAR(face.b, horizon.b, 3);
    Shader::Globals().SetFloat("reflectionShown", 0);
}

TEST_F(PictureTest, GlobalValuesAndKeywordsReachTheShader) {
    WriteContent("shaders/signal.shader",
                 R"(// Shows the global colour while SIGNAL is on, the material's own while HALF is on too.
#pragma keyword SIGNAL
#pragma keyword HALF
#include "include/common.glsl"
#ifdef VERTEX
void main() { gl_Position = ToClip(ToWorld(inPosition)); }
#else
uniform vec4 signalColor;
void main() {
    outColor = vec4(1.0);
#ifdef SIGNAL
    outColor = signalColor;
#endif
#ifdef HALF
    outColor.rgb *= 0.5;
#endif
}
#endif
)");
    auto material = std::make_shared<Material>(Shader::Find("signal"));
    GameObject& board = CreatePrimitive(PrimitiveType::Quad);
    board.GetTransform().SetPosition({0, 0, 2});
    board.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    const auto middle = [] { return engine::CaptureScreen()->GetPixel32(32, 32); };

    RunFrames(1);
    EXPECT_EQ(middle(), Color32(255, 255, 255, 255));
    Shader::Globals().SetColor("signalColor", Color::Green());
    Shader::EnableKeyword("SIGNAL");
    RunFrames(1);
    EXPECT_EQ(middle(), Color32(0, 255, 0, 255));
    material->EnableKeyword("HALF");
    material->SetColor("signalColor", Color::Red());
    RunFrames(1);
    EXPECT_NEAR(middle().r, 128, 1) << "the material's value goes before the global one";
    Shader::DisableKeyword("SIGNAL");
    RunFrames(1);
    EXPECT_NEAR(middle().g, 128, 1);
}

TEST_F(PictureTest, ATextureArrayShowsTheSliceAskedForAndWhatWasAppliedSinceWhereverItsPixelsLive) {
    WriteContent("shaders/slices.shader", R"(// One slice of a texture array, all over.
#include "include/common.glsl"
#ifdef VERTEX
void main() { gl_Position = ToClip(ToWorld(inPosition)); }
#else
uniform mediump sampler2DArray layers;
uniform float slice;
void main() { outColor = texture(layers, vec3(0.5, 0.5, slice)); }
#endif
)");
    auto material = std::make_shared<Material>(Shader::Find("slices"));
    material->SetFloat("slice", 1);
    GameObject& board = CreatePrimitive(PrimitiveType::Quad);
    board.GetTransform().SetPosition({0, 0, 2});
    board.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    for (const PixelHome home : {PixelHome::MainMemory, PixelHome::DeviceOnly}) {
        const bool onDevice = home == PixelHome::DeviceOnly;
        auto layers = std::make_shared<Texture2DArray>(1, 1, 2, TextureFormat::RGBA32, false, home);
        const Color32 red[] = {{255, 0, 0, 255}};
        const Color32 blue[] = {{0, 0, 255, 255}};
        layers->SetPixels32(red, 0);
        layers->SetPixels32(blue, 1);
        // No copy yet: what is applied waits for the first draw.
        layers->Apply();
        material->SetTexture("layers", layers);

        RunFrames(1);
        EXPECT_EQ(engine::CaptureScreen()->GetPixel32(32, 32), Color32(0, 0, 255, 255)) << onDevice;
        const Color32 green[] = {{0, 255, 0, 255}};
        layers->SetPixels32(green, 1);
        RunFrames(1);
        EXPECT_EQ(engine::CaptureScreen()->GetPixel32(32, 32), Color32(0, 0, 255, 255)) << "not yet applied";
        layers->Apply();
        EXPECT_TRUE(layers->TakeAppliedBlocks(false).empty()) << "sent to the device's copy at once: nothing waits";
        RunFrames(1);
        EXPECT_EQ(engine::CaptureScreen()->GetPixel32(32, 32), Color32(0, 255, 0, 255)) << onDevice;
    }
}

TEST_F(PictureTest, MaterialsThatShareATextureEachSampleTheirOwnAndWhatWasAppliedSince) {
    WriteContent("shaders/pair.shader", R"(// Half of one texture and a quarter of another.
#include "include/common.glsl"
#ifdef VERTEX
void main() { gl_Position = ToClip(ToWorld(inPosition)); }
#else
uniform sampler2D first;
uniform sampler2D second;
void main() { outColor = texture(first, vec2(0.5)) * 0.5 + texture(second, vec2(0.5)) * 0.25; }
#endif
)");
    camera->SetBackgroundColor(Color::Black());
    const auto shared = PlainPicture({255, 0, 0, 255});
    const auto blue = PlainPicture({0, 0, 255, 255});
    const auto green = PlainPicture({0, 255, 0, 255});
    const auto board = [&](float x, const std::shared_ptr<Texture2D>& second) {
        auto material = std::make_shared<Material>(Shader::Find("pair"));
        material->SetTexture("first", shared);
        material->SetTexture("second", second);
        GameObject& quad = CreatePrimitive(PrimitiveType::Quad);
        quad.GetTransform().SetPosition({x, 0, 3});
        quad.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    };
    // Each board's second texture leaves its unit the active one when the other board's shared first is set.
    board(-0.6f, blue);
    board(0.6f, green);
    const auto at = [this](float x) {
        const Vector3 screen = camera->WorldToScreenPoint({x, 0, 3});
        return engine::CaptureScreen()->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const auto expectNear = [](Color32 seen, Color32 expected, const char* what) {
        EXPECT_NEAR(seen.r, expected.r, 2) << what;
        EXPECT_NEAR(seen.g, expected.g, 2) << what;
        EXPECT_NEAR(seen.b, expected.b, 2) << what;
    };

    RunFrames(2);
    expectNear(at(-0.6f), {128, 0, 64, 255}, "the left board: the shared red and its own blue");
    expectNear(at(0.6f), {128, 64, 0, 255}, "the right board: the shared red and its own green");
    shared->SetPixel32(0, 0, {0, 0, 255, 255});
    shared->Apply();
    RunFrames(1);
    expectNear(at(-0.6f), {0, 0, 192, 255}, "what was applied reaches the texture that a unit already holds");
    expectNear(at(0.6f), {0, 64, 128, 255}, "for both boards");
    expectNear(engine::CaptureScreen()->GetPixel32(32, 60), {0, 0, 0, 255}, "nothing else is drawn");
}

TEST_F(PictureTest, ProgramsThatSampleATextureUnderOneNameTakeOneUnitForItAndEachTheirOwnForTheRest) {
    // Two shaders that sample one texture by the name they share, each beside one of its own.
    const auto write = [this](const char* name, const char* own, const char* weight) {
        WriteContent(fmt::format("shaders/{}.shader", name),
                     fmt::format("// Half of the shared texture, some of its own.\n"
                                 "#include \"include/common.glsl\"\n"
                                 "#ifdef VERTEX\n"
                                 "void main() {{ gl_Position = ToClip(ToWorld(inPosition)); }}\n"
                                 "#else\n"
                                 "uniform sampler2D {0};\n"
                                 "uniform sampler2D sharedPicture;\n"
                                 "void main() {{ outColor = texture(sharedPicture, vec2(0.5)) * 0.5 + "
                                 "texture({0}, vec2(0.5)) * {1}; }}\n"
                                 "#endif\n",
                                 own, weight));
    };
    write("left_board", "leftPicture", "0.25");
    write("right_board", "rightPicture", "0.5");
    // A third with more names than the units that the programs share, beside the names above: the last take what
    // units their program leaves free.
    engine::GpuDevice::Require();
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &most);
    const int samplers = std::min(most, engine::GpuTexture::kTrackedUnits) - 1;
    std::string many = "#include \"include/common.glsl\"\n#ifdef VERTEX\nvoid main() { gl_Position = "
                       "ToClip(ToWorld(inPosition)); }\n#else\n";
    std::string sum = "vec4(0.0)";
    for (int i = 0; i < samplers; ++i) {
        many += fmt::format("uniform sampler2D picture{};\n", i);
        sum += fmt::format(" + texture(picture{}, vec2(0.5))", i);
    }
    WriteContent("shaders/many_pictures.shader", many + "void main() { outColor = " + sum + "; }\n#endif\n");

    camera->SetBackgroundColor(Color::Black());
    const auto red = PlainPicture({255, 0, 0, 255});
    const auto board = [&](const char* shader, float x, const char* own, Color32 color) {
        auto material = std::make_shared<Material>(Shader::Find(shader));
        material->SetTexture("sharedPicture", red);
        material->SetTexture(own, PlainPicture(color));
        GameObject& quad = CreatePrimitive(PrimitiveType::Quad);
        quad.GetTransform().SetPosition({x, 0, 3});
        quad.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    };
    board("left_board", -0.6f, "leftPicture", {0, 0, 255, 255});
    board("right_board", 0.6f, "rightPicture", {0, 255, 0, 255});
    const auto at = [this](float x) {
        const Vector3 screen = camera->WorldToScreenPoint({x, 0, 3});
        return engine::CaptureScreen()->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        const Color32 left = at(-0.6f);
        const Color32 right = at(0.6f);
        EXPECT_NEAR(left.r, 128, 2) << "frame " << frame << ": the left board's half of the shared red";
        EXPECT_NEAR(left.b, 64, 2) << "frame " << frame << ": and a quarter of its own blue";
        EXPECT_NEAR(left.g, 0, 2) << "frame " << frame;
        EXPECT_NEAR(right.r, 128, 2) << "frame " << frame << ": the right board's half of the shared red";
        EXPECT_NEAR(right.g, 128, 2) << "frame " << frame << ": and half of its own green";
        EXPECT_NEAR(right.b, 0, 2) << "frame " << frame;
    }

    const auto units = [](const char* shader) {
        std::map<std::string, int> found;
        for (const auto& uniform : engine::GpuShader::Program(*Shader::Find(shader), 0)->uniforms) {
            if (uniform.unit >= 0) {
                found[uniform.id.Name()] = uniform.unit;
            }
        }
        return found;
    };
    auto left = units("left_board");
    auto right = units("right_board");
    EXPECT_EQ(left.at("sharedPicture"), right.at("sharedPicture")) << "the texture both sample stays bound between";
    EXPECT_NE(left.at("leftPicture"), left.at("sharedPicture"));
    EXPECT_NE(right.at("rightPicture"), right.at("sharedPicture"));
    EXPECT_NE(left.at("leftPicture"), right.at("rightPicture")) << "each program's own texture stays bound too";
    std::vector<int> taken;
    for (const auto& [name, unit] : units("many_pictures")) {
        EXPECT_GE(unit, 0) << name;
        EXPECT_LT(unit, samplers + 1) << name;
        EXPECT_EQ(std::ranges::count(taken, unit), 0) << name << " takes a unit that another of its program has";
        taken.push_back(unit);
    }
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(samplers));
}

TEST_F(PictureTest, MeshesOfOneLayoutDrawnOneAfterAnotherBindNothingBetweenAndAReshapedOneTakesAPlaceOfItsOwn) {
    camera->SetBackgroundColor(Color::Black());
    const auto shape = [](Mesh& mesh, float x, float half) {
        const Vector3 corners[] = {
            {x - half, -0.3f, 0}, {x + half, -0.3f, 0}, {x - half, 0.3f, 0}, {x + half, 0.3f, 0}};
        mesh.SetVertices(corners);
        const int both[] = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2}; // seen from either side
        mesh.SetTriangles(both);
    };
    auto [meshes, boards] = SixBoards();
    for (int i = 0; i < 6; ++i) {
        shape(*meshes[static_cast<std::size_t>(i)], -1.25f + 0.5f * static_cast<float>(i), 0.1f);
    }
    std::shared_ptr<Texture2D> picture;
    const auto draw = [&] {
        RunFrames(1);
        const int before = engine::GpuDevice::stateChanges;
        picture = engine::CaptureScreen();
        return engine::GpuDevice::stateChanges - before;
    };
    const auto shows = [&](float x) { return ShowsRedAt(*picture, x); };
    draw();
    const int two = draw();
    for (GameObject* board : boards) {
        board->SetActive(true);
    }
    draw();
    EXPECT_EQ(draw(), two) << "four more meshes, and not one more change";
    EXPECT_EQ(engine::LastFrameStats().drawCalls, 6);

    // Reshaped, the third board is sent anew; the place that it had waits for the device, and a board that comes
    // after may take it. Each shows its own shape throughout.
    shape(*meshes[2], -0.25f, 0.2f);
    draw();
    EXPECT_TRUE(shows(-0.4f)) << "the third board, wider now";
    const auto added = std::make_shared<Mesh>();
    shape(*added, 1.5f, 0.1f);
    boards[5]->GetComponent<MeshFilter>()->SetSharedMesh(added);
    meshes[5].reset();
    for (int frame = 0; frame < 3; ++frame) {
        draw();
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(shows(i == 2 ? -0.4f : -1.25f + 0.5f * static_cast<float>(i))) << "board " << i;
        }
        EXPECT_TRUE(shows(1.5f)) << "the board that came last";
        EXPECT_FALSE(shows(1.25f)) << "where the sixth board was";
        const auto another = std::make_shared<Mesh>();
        shape(*another, 1.5f, 0.1f);
        boards[5]->GetComponent<MeshFilter>()->SetSharedMesh(another);
    }
}

// Meshes that change in every frame, as the particles' do, keep their triangles and stream their vertices: the
// refreshes of a list's meshes go to the device in one write for all of them, and each board shows where it is now.
TEST_F(PictureTest, MeshesThatChangeEveryFrameGoToTheDeviceInOneWriteForTheirListAndEachShowsItsLatestShape) {
    camera->SetBackgroundColor(Color::Black());
    const auto place = [](Mesh& mesh, float x) {
        const Vector3 corners[] = {
            {x - 0.1f, -0.3f, 0}, {x + 0.1f, -0.3f, 0}, {x - 0.1f, 0.3f, 0}, {x + 0.1f, 0.3f, 0}};
        mesh.SetVertices(corners);
        mesh.RecalculateBounds();
    };
    const auto xOf = [](int board, int frame) {
        return -1.25f + 0.5f * static_cast<float>(board) + (frame % 2 == 0 ? 0.0f : 0.2f);
    };
    const auto [meshes, boards] = SixBoards();
    for (int i = 0; i < 6; ++i) {
        Mesh& mesh = *meshes[static_cast<std::size_t>(i)];
        place(mesh, xOf(i, 0));
        const int both[] = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2}; // seen from either side
        mesh.SetTriangles(both);
    }
    std::shared_ptr<Texture2D> picture;
    const auto shows = [&](float x) { return ShowsRedAt(*picture, x); };
    std::vector<int> uploads;
    for (int frame = 0; frame < 10; ++frame) {
        const int moving = frame < 5 ? 2 : 6;
        for (int i = 0; i < 6; ++i) {
            boards[static_cast<std::size_t>(i)]->SetActive(i < moving);
            if (i < moving) {
                place(*meshes[static_cast<std::size_t>(i)], xOf(i, frame));
            }
        }
        RunFrames(1);
        const int before = engine::GpuDevice::uploads;
        picture = engine::CaptureScreen();
        uploads.push_back(engine::GpuDevice::uploads - before);
        for (int i = 0; i < moving; ++i) {
            EXPECT_TRUE(shows(xOf(i, frame))) << "board " << i << " in frame " << frame;
            EXPECT_FALSE(shows(xOf(i, frame + 1))) << "where board " << i << " was, in frame " << frame;
        }
    }
    EXPECT_EQ(uploads[9], uploads[4]) << "four more boards that change, and not one more write";
}

TEST_F(PictureTest, AMeshThatChangesEveryFrameShowsItsLatestShapeAndKeepsItOnceItStops) {
    camera->SetBackgroundColor(Color::Black());
    const auto quadAt = [](Mesh& mesh, float x) {
        const Vector3 corners[] = {
            {x - 0.5f, -0.5f, 0}, {x + 0.5f, -0.5f, 0}, {x - 0.5f, 0.5f, 0}, {x + 0.5f, 0.5f, 0}};
        mesh.SetVertices(corners);
        mesh.RecalculateBounds();
    };
    const auto board = [&](float x, Color color) {
        auto mesh = std::make_shared<Mesh>();
        quadAt(*mesh, x);
        const int both[] = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2}; // seen from either side
        mesh->SetTriangles(both);
        auto material = std::make_shared<Material>(Shader::Find("unlit"));
        material->SetColor(color);
        GameObject& object = GameObject::Create("Board");
        object.GetTransform().SetPosition({0, 0, 3});
        object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        return mesh;
    };
    const auto moving = board(-0.6f, Color::Red());
    board(0.6f, Color::Green());
    std::shared_ptr<Texture2D> picture;
    const auto at = [&](float x) {
        const Vector3 screen = camera->WorldToScreenPoint({x, 0, 3});
        return picture->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const Color32 red(255, 0, 0, 255);
    const Color32 black(0, 0, 0, 255);

    // Each picture taken is a frame drawn on the device.
    for (int frame = 0; frame < 6; ++frame) {
        const float x = frame % 2 == 0 ? -0.6f : -1.2f;
        quadAt(*moving, x);
        RunFrames(1);
        picture = engine::CaptureScreen();
        EXPECT_EQ(at(x + (frame % 2 == 0 ? 0.3f : -0.3f)), red) << "frame " << frame << ": where it is now";
        EXPECT_EQ(at(frame % 2 == 0 ? -1.5f : 0.0f), black) << "frame " << frame << ": not where it was";
        EXPECT_EQ(at(0.6f), Color32(0, 255, 0, 255)) << "frame " << frame << ": the board that stands still";
    }
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        picture = engine::CaptureScreen();
        EXPECT_EQ(at(-1.5f), red) << "it keeps its last shape once it stops changing, frame " << frame;
    }
    quadAt(*moving, -0.6f);
    RunFrames(1);
    picture = engine::CaptureScreen();
    EXPECT_EQ(at(-0.3f), red);
    EXPECT_EQ(at(-1.5f), black);
}

TEST_F(PictureTest, AMeshKeptOnTheDeviceLetsItsStreamsGoOnceDrawnAndReadsThemAgainForANewContext) {
    camera->SetBackgroundColor(Color::Black());
    const auto fill = [](Mesh& mesh) {
        const Vector3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        mesh.SetVertices(corners);
        const int both[] = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2}; // seen from either side
        mesh.SetTriangles(both);
    };
    auto mesh = std::make_shared<Mesh>();
    fill(*mesh);
    int redrawn = 0;
    mesh->KeepOnDeviceOnly([&](Mesh& again) {
        ++redrawn;
        fill(again);
    });
    auto material = std::make_shared<Material>(Shader::Find("unlit"));
    material->SetColor(Color::Red());
    GameObject& object = GameObject::Create("Board");
    object.GetTransform().SetPosition({0, 0, 3});
    object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    const auto shows = [&] {
        RunFrames(1);
        const Vector3 middle = camera->WorldToScreenPoint({0, 0, 3});
        return engine::CaptureScreen()->GetPixel32(static_cast<int>(middle.x), static_cast<int>(middle.y)) ==
               Color32(255, 0, 0, 255);
    };

    // Sent before it is first seen, as the scenery is once read, while the game's window holds a context.
    engine::GpuDevice::Require();
    Graphics::SendToDevice(*mesh);
    EXPECT_FALSE(mesh->HoldsStreams()) << "the device holds it";
    EXPECT_TRUE(shows());
    EXPECT_EQ(redrawn, 0) << "the first copy is made from what was set";
    EXPECT_TRUE(shows());
    EXPECT_EQ(redrawn, 0) << "drawn from the device's copy";
    EXPECT_EQ(mesh->VertexCount(), 4);

    // A new context holds nothing of the old one's: the streams are read again for it, and let go once more.
    engine::GpuDevice::Forget();
    engine::GpuDevice::Require();
    EXPECT_TRUE(shows());
    EXPECT_EQ(redrawn, 1);
    EXPECT_FALSE(mesh->HoldsStreams());
    EXPECT_TRUE(shows());
    EXPECT_EQ(redrawn, 1);
}

TEST_F(PictureTest, CopiesKeptOnTheDeviceFollowWhatMovesComesAndGoesAndOnlyWhatChangedIsSent) {
    camera->SetBackgroundColor(Color::Black());
    const auto cube = [](const Color& color, float x) {
        GameObject& object = CreatePrimitive(PrimitiveType::Cube);
        object.GetTransform().SetPosition({x, 0, 4});
        auto material = std::make_shared<Material>(Shader::Find("unlit"));
        material->SetColor(color);
        object.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        return &object;
    };
    GameObject* red = cube(Color::Red(), -1);
    GameObject* green = cube(Color::Green(), 1);
    GameObject* blue = nullptr;
    // Far behind the cubes and hidden by nothing: a block of copies larger than a pass first has room for.
    const std::vector<Matrix4x4> crowd(600, Matrix4x4::TRS({0, 20, 60}, Quaternion::Identity(), Vector3::One()));
    const auto crowdMaterial = std::make_shared<Material>(Shader::Find("unlit"));
    bool crowded = false;
    // The cameras beyond those whose copies are kept write theirs into the frame's stream whole, each frame.
    std::vector<Camera*> over;

    const Color32 black(0, 0, 0, 255);
    const Color32 redPixel(255, 0, 0, 255);
    const Color32 greenPixel(0, 255, 0, 255);
    const Color32 bluePixel(0, 0, 255, 255);
    struct Step {
        std::string_view what;
        std::function<void()> change;
        Color32 left, middle, right;
        int moreSent; ///< uploads beyond a frame in which nothing moved, -1 for not counted
    };
    const Step steps[] = {
        {"first", [] {}, redPixel, black, greenPixel, -1},
        {"still", [] {}, redPixel, black, greenPixel, 0},
        {"moved", [&] { red->GetTransform().SetPosition({0, 0, 4}); }, black, redPixel, greenPixel, 1},
        {"moved back", [&] { red->GetTransform().SetPosition({-1, 0, 4}); }, redPixel, black, greenPixel, 1},
        {"another comes", [&] { blue = cube(Color::Blue(), 0); }, redPixel, bluePixel, greenPixel, 1},
        {"one goes", [&] { green->SetActive(false); }, redPixel, bluePixel, black, 0},
        {"still again", [] {}, redPixel, bluePixel, black, 0},
        {"a crowd that outgrows the room", [&] { crowded = true; }, redPixel, bluePixel, black, 1},
        {"the crowd and a move", [&] { blue->GetTransform().SetPosition({1, 0, 4}); }, redPixel, black, bluePixel, 1},
        {"more cameras than are kept",
         [&] {
             for (int i = 0; i < static_cast<int>(engine::KeptInstances::kPasses) + 2; ++i) {
                 Camera& added = GameObject::Create("Over").AddComponent<Camera>();
                 added.SetClearFlags(CameraClearFlags::Nothing);
                 added.SetDepth(1.0f + static_cast<float>(i));
                 over.push_back(&added);
             }
         },
         redPixel, black, bluePixel, -1},
        {"they move", [&] { red->GetTransform().SetPosition({0, 0, 4}); }, black, redPixel, bluePixel, -1},
    };
    int still = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        if (crowded) {
            Graphics::DrawMeshInstanced(PrimitiveMesh(PrimitiveType::Cube), crowd, crowdMaterial);
        }
        RunFrames(1);
        const int before = engine::GpuDevice::uploads;
        const auto picture = engine::CaptureScreen();
        const int sent = engine::GpuDevice::uploads - before;
        EXPECT_EQ(At(*picture, 18, 32), step.left);
        EXPECT_EQ(At(*picture, 32, 32), step.middle);
        EXPECT_EQ(At(*picture, 46, 32), step.right);
        if (step.what == "still") {
            still = sent;
        } else if (step.moreSent >= 0) {
            EXPECT_EQ(sent, still + step.moreSent);
        }
    }
}

TEST_F(PictureTest, TwoMeshesThatTakeTurnsShowTheirLatestShapeAndStreamOnlyWhatChangesEveryTimeItShows) {
    camera->SetBackgroundColor(Color::Black());
    // A quad with normals and a texture's corners: three streams, which its own storage takes one upload each for,
    // and its indices a fourth. Only its corners move: they are streamed, and the rest stays where it is.
    const auto quadAt = [](Mesh& mesh, float x) {
        const Vector3 corners[] = {
            {x - 0.25f, -0.5f, 0}, {x + 0.25f, -0.5f, 0}, {x - 0.25f, 0.5f, 0}, {x + 0.25f, 0.5f, 0}};
        const Vector3 normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        mesh.SetVertices(corners);
        mesh.SetNormals(normals);
        mesh.SetUvs(0, uvs);
        mesh.RecalculateBounds();
    };
    const int both[] = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2}; // seen from either side
    const std::shared_ptr<Mesh> meshes[] = {std::make_shared<Mesh>(), std::make_shared<Mesh>()};
    for (const auto& mesh : meshes) {
        quadAt(*mesh, 0);
        mesh->SetTriangles(both);
    }
    auto material = std::make_shared<Material>(Shader::Find("unlit"));
    material->SetColor(Color::Red());
    GameObject& object = GameObject::Create("Board");
    object.GetTransform().SetPosition({0, 0, 3});
    auto& filter = object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    std::shared_ptr<Texture2D> picture;
    const auto at = [&](float x) {
        const Vector3 screen = camera->WorldToScreenPoint({x, 0, 3});
        return picture->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    // Each picture taken is a frame drawn on the device; what it sent is counted as it draws.
    const auto draw = [&] {
        RunFrames(1);
        const int before = engine::GpuDevice::uploads;
        picture = engine::CaptureScreen();
        return engine::GpuDevice::uploads - before;
    };
    const Color32 red(255, 0, 0, 255);
    const Color32 black(0, 0, 0, 255);

    // The mesh that is not shown is filled for the next frame, as the halos' renderer does.
    constexpr int kFrames = 8;
    int sent[kFrames] = {};
    for (int frame = 0; frame < kFrames; ++frame) {
        const float x = -1.4f + 0.4f * static_cast<float>(frame);
        quadAt(*meshes[frame % 2], x);
        filter.SetSharedMesh(meshes[frame % 2]);
        sent[frame] = draw();
        EXPECT_EQ(at(x), red) << "frame " << frame << ": where it is now";
        EXPECT_EQ(at(x - 0.4f), black) << "frame " << frame << ": not where the other mesh was";
    }
    // Shown unchanged, the last one takes storage of its own again; then a frame sends nothing of it.
    draw();
    EXPECT_EQ(at(1.4f), red) << "it keeps its last shape once it stops changing";
    const int unchanged = draw();
    EXPECT_EQ(at(1.4f), red);
    // Each mesh's first change moves it into storage of its own, in frames 2 and 3.
    for (int frame = 4; frame < kFrames; ++frame) {
        EXPECT_EQ(sent[frame], unchanged + 1) << "frame " << frame << ": a stream of its positions alone";
    }
}

TEST_F(PictureTest, ACameraThatSeesNothingOnlyClearsAndSendsTheDeviceNoValuesNorCopies) {
    camera->SetBackgroundColor(Color::Black());
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    cube.GetTransform().SetPosition({0, 0, 3});
    // Drawn after the first, on a layer that nothing is on, as the interface's camera is while no world canvas shows.
    GameObject& holder = GameObject::Create("Second");
    holder.GetTransform().SetPosition({0, 1, -1});
    Camera& second = holder.AddComponent<Camera>();
    second.SetClearFlags(CameraClearFlags::Depth);
    second.SetCullingMask(1 << 29);
    second.SetDepth(5);
    std::shared_ptr<Texture2D> picture;
    const auto draw = [&] {
        RunFrames(1);
        const int before = engine::GpuDevice::uploads;
        picture = engine::CaptureScreen();
        return engine::GpuDevice::uploads - before;
    };
    draw();
    const int withSecond = draw();
    const Color32 middle = At(*picture, kSize / 2, kSize / 2);
    EXPECT_NE(middle, Color32(0, 0, 0, 255)) << "the cube shows";
    second.SetEnabled(false);
    draw();
    EXPECT_EQ(withSecond, draw());
    EXPECT_EQ(At(*picture, kSize / 2, kSize / 2), middle);
}

// Meshes that stay as they are share pages on the device, the first of a layout holding 4,096 vertices: of three
// squares of 3,000 vertices each, the left one has the first page and the others share the next. Once the left one is
// gone its page goes, and what is drawn afterwards, from the page left and from the place that a new square takes in
// it, is still each square's own.
TEST_F(PictureTest, SquaresDrawnFromSharedPagesStayTheirOwnAsAnEmptiedPageGoes) {
    camera->SetBackgroundColor(Color::Black());
    const auto square = [](float x, const Color& color) {
        std::vector<Vector3> corners(3000, Vector3{-0.5f, -0.5f, 0});
        corners[1] = {0.5f, -0.5f, 0};
        corners[2] = {-0.5f, 0.5f, 0};
        corners[3] = {0.5f, 0.5f, 0};
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(corners);
        mesh->SetTriangles(std::vector{0, 2, 1, 1, 2, 3});
        GameObject& object = GameObject::Create("Square");
        object.GetTransform().SetPosition({x, 0, 6});
        object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        auto material = std::make_shared<Material>(Shader::Find("unlit"));
        material->SetColor(color);
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        return &object;
    };
    GameObject* left = square(-1.5f, Color::Red());
    square(0, Color::Green());
    square(1.5f, Color::Blue());
    const auto draw = [&] {
        RunFrames(1);
        return engine::CaptureScreen();
    };
    draw();
    draw();
    Destroy(*left);
    for (int frame = 0; frame < 3; ++frame) {
        draw();
    }
    square(-1.5f, Color::White());
    draw();
    const auto picture = draw();
    constexpr int kLeft = kSize / 2 - 12;
    constexpr int kRight = kSize / 2 + 12;
    EXPECT_EQ(At(*picture, kLeft, kSize / 2), Color32(255, 255, 255, 255)) << "the new square, in place of the red";
    EXPECT_EQ(At(*picture, kSize / 2, kSize / 2), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(*picture, kRight, kSize / 2), Color32(0, 0, 255, 255));
}

TEST_F(PictureTest, TheDepthThatACameraWhichDrawsNothingClearsIsClearedForTheCameraThatDrawsAfterIt) {
    camera->SetBackgroundColor(Color::Black());
    AddCube("unlit", Color::Red(), 3, 1, 0);
    // After the first camera, one that clears the depth and sees nothing, as the interface's does; then one that clears
    // nothing and draws a larger cube behind the first one's.
    Camera& clearing = AddCamera("Clearing", CameraClearFlags::Depth, 29, 5);
    AddCamera("Behind", CameraClearFlags::Nothing, 3, 6);
    AddCube("unlit", Color::Green(), 8, 4, 3);
    for (const bool clears : {true, false, true}) {
        clearing.SetEnabled(clears);
        RunFrames(1);
        const Color32 middle = At(*engine::CaptureScreen(), kSize / 2, kSize / 2);
        EXPECT_EQ(middle, clears ? Color32(0, 255, 0, 255) : Color32(255, 0, 0, 255)) << "with the clear: " << clears;
    }
}

TEST_F(PictureTest, ACameraThatClearsTheDepthAndDrawsWhatWritesNoneShowsItOverTheSceneAndTheNextStillFindsItCleared) {
    camera->SetBackgroundColor(Color::Black());
    // A red cube near the first camera; behind it a larger blue one that writes no depth, drawn by a camera that
    // clears the depth first, as the halos' does; behind both a small green one, drawn last by a camera that clears
    // nothing.
    AddCube("unlit", Color::Red(), 3, 1, 0);
    AddCube("unlit_transparent", Color::Blue(), 8, 4, 4);
    AddCube("unlit", Color::Green(), 10, 1, 3);
    AddCamera("Over", CameraClearFlags::Depth, 4, 5);
    AddCamera("Behind", CameraClearFlags::Nothing, 3, 6);
    RunFrames(1);
    const auto picture = engine::CaptureScreen();
    EXPECT_EQ(At(*picture, kSize / 2 + 6, kSize / 2), Color32(0, 0, 255, 255)) << "the blue cube over the red";
    EXPECT_EQ(At(*picture, kSize / 2, kSize / 2), Color32(0, 255, 0, 255)) << "the green cube over both";
}

// The fixed state that a camera's draws leave is what the next camera starts from: a clear that turns the depth writes
// on in between must not leave the next draw that writes none writing them.
TEST_F(PictureTest, ACameraAfterOneThatEndsWithoutDepthWritesDrawsWhatWritesNoneWithoutThemAfterItsClear) {
    camera->SetBackgroundColor(Color::Black());
    // The first camera's last draw writes no depth; the second clears all and draws a near blue cube that writes
    // none; the third clears nothing and draws a green one behind it, which the blue one must not hide.
    AddCube("unlit_transparent", Color::Red(), 3, 1, 0);
    AddCube("unlit_transparent", Color::Blue(), 3, 2, 4);
    AddCube("unlit", Color::Green(), 8, 1, 3);
    AddCamera("Again", CameraClearFlags::SolidColor, 4, 5);
    AddCamera("Behind", CameraClearFlags::Nothing, 3, 6);
    for (int frame = 0; frame < 2; ++frame) {
        RunFrames(1);
        EXPECT_EQ(At(*engine::CaptureScreen(), kSize / 2, kSize / 2), Color32(0, 255, 0, 255)) << "frame " << frame;
    }
}

// The driver's release draws with a program of its own between two frames: the next frame's first draw, with the
// program that the last one used, makes it the one in use again.
TEST_F(PictureTest, TheFrameAfterTheDriversReleaseDrawsWithItsOwnPrograms) {
    camera->SetBackgroundColor(Color::Black());
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    cube.GetTransform().SetPosition({0, 0, 3});
    auto material = std::make_shared<Material>(Shader::Find("unlit"));
    material->SetColor(Color::Red());
    cube.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    RunFrames(1);
    ASSERT_EQ(At(*engine::CaptureScreen(), kSize / 2, kSize / 2), Color32(255, 0, 0, 255));
    engine::DriverRelease::Run();
    RunFrames(1);
    EXPECT_EQ(At(*engine::CaptureScreen(), kSize / 2, kSize / 2), Color32(255, 0, 0, 255));
}

TEST_F(PictureTest, EachBatchOfAMeshReadsItsOwnCopiesFrameAfterFrameAndAfterTheSameMeshWasDrawnByHand) {
    camera->SetBackgroundColor(Color::Black());
    // One mesh in two batches, two copies each, so that the second batch's copies start within the frame's.
    const std::shared_ptr<Material> materials[] = {std::make_shared<Material>(Shader::Find("unlit")),
                                                   std::make_shared<Material>(Shader::Find("unlit"))};
    struct Copy {
        Vector3 place;
        int material;
        Color color;
    };
    const Copy copies[] = {{{-1.5f, -1, 5}, 0, Color::Red()},
                           {{-0.5f, -1, 5}, 0, Color::Green()},
                           {{0.5f, -1, 5}, 1, Color::Blue()},
                           {{1.5f, -1, 5}, 1, Color(1, 1, 0)}};
    for (const Copy& copy : copies) {
        GameObject& quad = CreatePrimitive(PrimitiveType::Quad);
        quad.GetTransform().SetPosition(copy.place);
        auto& renderer = *quad.GetComponent<MeshRenderer>();
        renderer.SetSharedMaterial(materials[copy.material]);
        MaterialPropertyBlock tint;
        tint.SetColor("color", copy.color);
        renderer.SetPropertyBlock(tint);
    }
    // The same mesh drawn by hand after the batches reads its one copy from elsewhere.
    const auto byHand = std::make_shared<Material>(Shader::Find("unlit"));
    byHand->SetColor(Color::White());
    engine::RenderSystem::Get().SetRenderObjectCallback([&](Camera&) {
        byHand->SetPass();
        Graphics::DrawMeshNow(*PrimitiveMesh(PrimitiveType::Quad), Matrix4x4::Translate({0, 1, 5}));
    });

    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        EXPECT_EQ(engine::LastFrameStats().drawCalls, 2) << "a batch for each material";
        const auto picture = engine::CaptureScreen();
        const auto at = [&](const Vector3& world) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            return picture->GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
        };
        for (const Copy& copy : copies) {
            EXPECT_EQ(at(copy.place), Color32(copy.color)) << "frame " << frame << " at x " << copy.place.x;
        }
        EXPECT_EQ(at({0, 1, 5}), Color32(255, 255, 255, 255)) << "frame " << frame;
    }
}

TEST_F(PictureTest, ABatchDrawsTheIndicesItsMeshHasWhenItIsDrawn) {
    // A square over the whole view, whose lower left half alone is made of triangles when the list is built.
    const auto target = std::make_shared<RenderTexture>(8, 8);
    camera->SetTargetTexture(target);
    camera->Render();
    auto mesh = std::make_shared<Mesh>();
    const Vector3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    mesh->SetVertices(corners);
    const int lowerLeft[] = {0, 2, 1, 0, 1, 2}; // seen from either side
    mesh->SetTriangles(lowerLeft);
    const auto material = std::make_shared<Material>(Shader::Find("unlit"));
    engine::DrawList list;
    list.Add({.mesh = mesh.get(), .material = material.get(), .instance = {1, 0, 0, 1}});
    std::vector<engine::InstanceData> instances;
    list.Build(instances);

    const int whole[] = {0, 2, 1, 0, 1, 2, 1, 2, 3, 1, 3, 2};
    mesh->SetTriangles(whole);
    engine::DrawSubmitter submitter;
    engine::FrameUniforms frame{};
    engine::GpuRenderTarget::Of(*target).BindForDrawing();
    glViewport(0, 0, 8, 8);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    submitter.BeginCamera();
    submitter.SetFrame(frame);
    const engine::DrawList* const lists[] = {&list};
    submitter.UploadInstances(instances, lists);
    submitter.Draw(list);

    RenderTexture::SetActive(target);
    Texture2D copy(8, 8);
    copy.ReadPixels({0, 0, 8, 8});
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(copy.GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(copy.GetPixel32(6, 6), Color32(255, 0, 0, 255)) << "the triangle added after the build shows";
}

// Meshes that stay as they are share a vertex array with the others of their layout, and meshes made in turn have
// numbers that take turns between the arrays. Where the order makes no picture of its own (what tests and writes
// depth and blends nothing, within one material; and the shadow casters, all drawn with one shader that writes only
// depth) one bind serves all the draws from an array; elsewhere the draws keep the order of their meshes' numbers.
TEST_F(PictureTest, DrawsGoByTheirVertexArrayOnlyWhereTheirOrderMakesNoDifference) {
    engine::GpuDevice::Require();
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 6; ++i) {
        auto& mesh = *meshes.emplace_back(std::make_shared<Mesh>());
        const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.SetVertices(corners);
        if (i % 2 == 1) {
            const Color32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
            mesh.SetColors32(colors);
        }
        const int triangle[] = {0, 1, 2};
        mesh.SetTriangles(triangle);
        engine::GpuMesh::Send(mesh);
    }
    const auto arrayOf = [](const Mesh& mesh) { return engine::GpuMesh::ArrayOf(mesh); };
    ASSERT_NE(arrayOf(*meshes[0]), 0u);
    ASSERT_NE(arrayOf(*meshes[0]), arrayOf(*meshes[1]));
    ASSERT_EQ(arrayOf(*meshes[0]), arrayOf(*meshes[2]));

    const auto one = std::make_shared<Material>(Shader::Find("unlit"));
    const auto other = std::make_shared<Material>(Shader::Find("unlit"));
    const auto blends = std::make_shared<Material>(Shader::Find("unlit_transparent"));
    struct Case {
        const char* what;
        engine::DrawOrder order;
        std::vector<const Material*> materials; ///< of each mesh in turn
        int binds;
    };
    const std::vector<Case> cases{
        {"one material", engine::DrawOrder::ByState, {one.get()}, 2},
        {"two materials, each drawn apart",
         engine::DrawOrder::ByState,
         {one.get(), one.get(), one.get(), other.get(), other.get(), other.get()},
         4},
        {"one that blends in the opaque queue", engine::DrawOrder::ByState, {blends.get()}, 6},
        {"the given order", engine::DrawOrder::Given, {one.get()}, 2},
        {"shadow casters of two materials",
         engine::DrawOrder::DepthOnly,
         {one.get(), one.get(), one.get(), other.get(), other.get(), other.get()},
         2},
    };
    for (const Case& given : cases) {
        engine::DrawList list;
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            list.Add({.mesh = meshes[i].get(),
                      .material = given.materials[i % given.materials.size()],
                      .matrix = Matrix4x4::Translate({static_cast<float>(i), 0, 0}),
                      .queue = RenderQueue::kGeometry});
        }
        std::vector<engine::InstanceData> instances;
        list.Build(instances, given.order);
        ASSERT_EQ(list.Batches().size(), meshes.size()) << given.what;
        int binds = 0;
        unsigned bound = 0;
        std::vector<const Mesh*> drawn;
        for (const engine::DrawBatch& batch : list.Batches()) {
            binds += arrayOf(*batch.item->mesh) != bound ? 1 : 0;
            bound = arrayOf(*batch.item->mesh);
            drawn.push_back(batch.item->mesh);
        }
        EXPECT_EQ(binds, given.binds) << given.what;
        if (given.binds == static_cast<int>(meshes.size())) {
            EXPECT_TRUE(std::ranges::is_sorted(drawn, {}, [](const Mesh* mesh) { return mesh->Id(); })) << given.what;
        }
    }
}

TEST_F(PictureTest, ComponentsDrawByHandWhileACameraDraws) {
    const auto unlit = std::make_shared<Material>(Shader::Find("unlit"));
    unlit->SetColor(Color::Blue());
    camera->SetBackgroundColor(Color::Black());
    std::vector<Rect> quads = {{0.5f, 0, 0.5f, 1}};
    engine::RenderSystem::Get().SetRenderObjectCallback([&](Camera&) {
        unlit->SetPass();
        for (const Rect& quad : quads) {
            Graphics::DrawViewportQuadNow(quad);
        }
    });
    Graphics::DrawViewportQuadNow();
    RunFrames(1);
    const auto picture = engine::CaptureScreen();
    EXPECT_EQ(picture->GetPixel32(48, 32), Color32(0, 0, 255, 255)) << "the right half";
    EXPECT_EQ(picture->GetPixel32(16, 32), Color32(0, 0, 0, 255)) << "and only inside a camera's drawing";

    // Each copy drawn by hand keeps a place of its own on the device from frame to frame, sent again when it changes.
    const Color32 blue(0, 0, 255, 255);
    const Color32 black(0, 0, 0, 255);
    struct Frame {
        std::string_view what;
        std::vector<Rect> quads;
        Color32 lowerLeft, upperLeft, right;
    };
    const Frame frames[] = {{"the same again", {{0.5f, 0, 0.5f, 1}}, black, black, blue},
                            {"moved", {{0, 0, 0.5f, 0.5f}}, blue, black, black},
                            {"a second beside it", {{0, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}}, blue, blue, black},
                            {"the first gone", {{0, 0.5f, 0.5f, 0.5f}}, black, blue, black}};
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        quads = frame.quads;
        RunFrames(1);
        const auto shown = engine::CaptureScreen();
        EXPECT_EQ(shown->GetPixel32(16, 16), frame.lowerLeft);
        EXPECT_EQ(shown->GetPixel32(16, 48), frame.upperLeft);
        EXPECT_EQ(shown->GetPixel32(48, 32), frame.right);
    }
}

/// Dust rising before the camera, thick enough to whiten the middle of the screen.
constexpr const char* kDust = R"(
name: Dust
position: [0, -0.5, 5]
rotation: [-90, 0, 0]
ParticleSystem:
  main: {startLifetime: 3, startSpeed: 0.3, startSize: 1.5, startColor: "#FFFFFF"}
  emission: {rateOverTime: 40}
ParticleRenderer: {}
)";

TEST_F(PictureTest, ParticlesAndDebugLinesShowWhileTheirSwitchesAreOn) {
    Spawn(kDust);
    camera->SetBackgroundColor(Color::Black());
    RunFrames(15);
    const int withParticles = engine::LastFrameStats().drawCalls;
    EXPECT_GT(engine::CaptureScreen()->GetPixel32(32, 32).r, 60) << "the dust shows";

    GameObject::Find("Dust")->GetComponent<ParticleRenderer>()->SetEnabled(false);
    Gizmos::SetVisible(true);
    Debug::DrawLine({-5, 1, 5}, {5, 1, 5}, Color::Red(), 1);
    RunFrames(1);
    EXPECT_EQ(engine::LastFrameStats().drawCalls, withParticles) << "the line takes the place of the particles";
    const Vector3 onLine = camera->WorldToScreenPoint({0, 1, 5});
    const Color32 line = engine::CaptureScreen()->GetPixel32(static_cast<int>(onLine.x), static_cast<int>(onLine.y));
    EXPECT_GT(line.r, 200);
    EXPECT_LT(line.g, 60);
    EXPECT_EQ(engine::CaptureScreen()->GetPixel32(32, 20).r, 0) << "and nothing else";
}

TEST_F(PictureTest, CubeFacesAreSeenTheWayACubeMapLooksThemUp) {
    const auto paint = [](const Vector3& position, const Color& color) {
        GameObject& block = CreatePrimitive(PrimitiveType::Cube);
        block.GetTransform().SetPosition(position);
        block.GetTransform().SetLocalScale(Vector3::One() * 0.6f);
        auto material = std::make_shared<Material>(Shader::Find("unlit"));
        material->SetColor(color);
        block.GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    };
    paint({3, 1.5f, -1.5f}, Color::Red()); // on the +x face: up, and towards -z
    paint({0, 0, -3}, Color::Blue());      // in the middle of the -z face
    camera->SetBackgroundColor(Color::Black());
    const auto cube = std::make_shared<RenderTexture>(kSize, kSize, TextureDimension::Cube);
    camera->RenderToCubemap(cube, 1);
    camera->RenderToCubemap(cube, 1 << 5);
    Texture2D face(kSize, kSize);
    EXPECT_THROW(Graphics::CopyTexture(*cube, {0, 0, kSize + 1, kSize, 0}, face), std::invalid_argument);
    Graphics::CopyTexture(*cube, {0, 0, kSize, kSize, 0}, face);
    EXPECT_EQ(face.GetPixel32(48, 16), Color32(0, 0, 0, 0)) << "waiting for a frame";

    // The next frame drawn draws the faces that waited, before its own picture.
    camera->Render();

    Graphics::CopyTexture(*cube, {0, 0, kSize, kSize, 0}, face);
    // A face's rows run downwards and, on +x, its columns towards -z.
    EXPECT_GT(face.GetPixel32(48, 16).r, 200);
    EXPECT_EQ(face.GetPixel32(16, 48).r, 0);
    Graphics::CopyTexture(*cube, {0, 0, kSize, kSize, 5}, face);
    EXPECT_GT(face.GetPixel32(32, 32).b, 200);
}

/// The screen of `PictureTest` in a game run without a window: its frames are neither drawn nor counted, and only a
/// picture asked for draws one.
class UndrawnPictureTest : public PictureTest {
protected:
    UndrawnPictureTest() {
        settings.countUndrawnFrames = false;
        RestartEngine();
        camera = &GameObject::Create("Camera").AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::Black());
    }
};

TEST_F(UndrawnPictureTest, FramesLayOutNoParticlesButAPictureShowsThemOnTheScreenAndInTheCubeFacesItDraws) {
    GameObject& dust = Spawn(kDust);
    // A camera that draws only when asked for a face, as the reflections' does, where the screen's stands.
    Camera& mirror = GameObject::Create("Mirror").AddComponent<Camera>();
    mirror.SetClearFlags(CameraClearFlags::SolidColor);
    mirror.SetBackgroundColor(Color::Black());
    mirror.SetEnabled(false);
    RunFrames(15);
    EXPECT_EQ(dust.GetComponent<ParticleRenderer>()->GetMesh().VertexCount(), 0)
        << "frames that nothing draws lay out no quads";

    const auto cube = std::make_shared<RenderTexture>(kSize, kSize, TextureDimension::Cube);
    mirror.RenderToCubemap(cube, 1 << 4);
    EXPECT_GT(engine::CaptureScreen()->GetPixel32(32, 32).r, 60) << "the dust shows";
    Texture2D ahead(kSize, kSize);
    Graphics::CopyTexture(*cube, {0, 0, kSize, kSize, 4}, ahead);
    EXPECT_GT(ahead.GetPixel32(32, 32).r, 60) << "and the face that waited for the picture sees it too";
}

engine::RunSettings WideScreen() {
    engine::RunSettings settings;
    settings.width = 1300;
    settings.height = 120;
    return settings;
}

/// A screen wide enough that its picture is read in several bands of rows, the last one short.
class WidePictureTest : public test::EngineTest {
protected:
    WidePictureTest() : EngineTest(WideScreen()) {}
};

TEST_F(WidePictureTest, AScreenshotHoldsEveryRowOfTheScreenInItsPlaceTopRowFirst) {
    // A row of its own colour for each row of the screen, and a column apart on the left.
    auto list = std::make_shared<engine::CanvasDrawList>();
    for (int row = 0; row < 120; ++row) {
        const auto shade = static_cast<std::uint8_t>(row * 2);
        AddQuad(*list, {0, static_cast<float>(row), 1300, 1}, {shade, 40, static_cast<std::uint8_t>(255 - shade), 255});
    }
    AddQuad(*list, {0, 0, 10, 120}, {255, 255, 255, 255});
    engine::SubmitOverlay(list);
    RunFrames(1);

    const auto picture = engine::CaptureScreen();
    ASSERT_EQ(picture->Width(), 1300);
    ASSERT_EQ(picture->Height(), 120);
    for (int row = 0; row < 120; ++row) {
        const Color32 pixel = picture->GetPixel32(700, row);
        ASSERT_NEAR(pixel.r, row * 2, 2) << row;
        ASSERT_NEAR(pixel.b, 255 - row * 2, 2) << row;
        ASSERT_EQ(picture->GetPixel32(5, row), Color32(255, 255, 255, 255)) << row;
    }

    const std::filesystem::path file = settings.dataDirectory / "shots" / "wide.png";
    engine::SaveScreenshot(file);
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    Texture2D saved(1, 1);
    ASSERT_TRUE(saved.LoadImage(bytes));
    ASSERT_EQ(saved.Width(), 1300);
    ASSERT_EQ(saved.Height(), 120);
    EXPECT_TRUE(std::ranges::equal(saved.GetPixels32(), picture->GetPixels32())) << "the file shows the same picture";
}

} // namespace
} // namespace sitework
