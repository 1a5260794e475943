#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/highlight/highlight_key.h"
#include "world/highlight/highlight_mesh_drawer.h"
#include "world/highlight/highlight_view.h"
#include "world/shading/shader_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sitework::test {
namespace {

/// A plain white body straight ahead of the camera, and the game's highlight view with its groups.
class HighlightLookTest : public EngineTest {
protected:
    HighlightLookTest() {
        // The table of the world's shader values, as the environment makes it in the game.
        [[maybe_unused]] const ShaderIds ids;
        ShaderIds::CreateKeywords();
        camera = Spawn("name: Camera\ntag: MainCamera\nposition: [0, 1, -6]\nCamera: {fieldOfView: 40}\n")
                     .GetComponent<Camera>();
        body = Spawn("name: Body\nMeshFilter: {mesh: models/traffic/hatchback_body}\n"
                     "MeshRenderer: {materials: [materials/unlit]}\n")
                   .GetComponent<MeshFilter>();
        view = Spawn("name: Highlight View\nHighlightView: {highlightGroupsLayer: ., stagePreviewLayer: .}\n"
                     "HighlightMeshDrawer: {}\nHighlightMeshLayer: {}\n")
                   .GetComponent<HighlightView>();
        RunFrames(2);
    }

    Color BodyPixel(std::string_view picture) {
        const auto shot = CapturePicture(picture);
        return PixelAt(*camera, *shot, body->GetComponent<Renderer>()->GetBounds().center);
    }

    Ref<Camera> camera;
    Ref<MeshFilter> body;
    Ref<HighlightView> view;
};

TEST_F(HighlightLookTest, EachGroupTintsWhatItDrawsInAColourOfItsOwnAndTheTintGoesWithTheView) {
    const Color plain = BodyPixel("highlight_plain");
    struct Case {
        HighlightKey key;
        /// The channel that the tint must take furthest below the white body.
        int weakest;
    };
    // Machines in cyan, cargo in green, missions in orange, places in gold, a site's stage in violet.
    for (const Case& c : {Case{HighlightKey::Machine, 0}, Case{HighlightKey::Cargo, 2}, Case{HighlightKey::Mission, 2},
                          Case{HighlightKey::Location, 2}, Case{HighlightKey::Stage, 1}}) {
        SCOPED_TRACE(EnumName(c.key));
        view->AddHighlightObject(body, c.key);
        view->ShowHighlightGroups();
        RunFrames(15);
        const Color tinted = BodyPixel("highlight_tinted");
        const float channels[] = {tinted.r, tinted.g, tinted.b};
        const float plainChannels[] = {plain.r, plain.g, plain.b};
        EXPECT_LT(channels[c.weakest], plainChannels[c.weakest] - 0.2f) << "the redrawn body looks as it was";
        view->EndHighlightGroups();
        view->RemoveHighlightObject(body);
        RunFrames(2);
        const Color after = BodyPixel("highlight_after");
        EXPECT_NEAR(after.r + after.g + after.b, plain.r + plain.g + plain.b, 0.05f) << "the tint stays";
    }
}

TEST_F(HighlightLookTest, TheGhostOfAPoseToTakeIsPaleBlueWhateverThePartsPaint) {
    // A part painted red, as the crane truck's boom is: its ghost must not read as a darker red.
    auto painted = std::make_shared<Mesh>(*body->SharedMesh());
    const std::vector<Color32> red(static_cast<std::size_t>(painted->VertexCount()), Color32{200, 30, 30, 255});
    painted->SetColors32(red);
    constexpr std::int32_t kPoseToTake = 2;
    view->AddStagePreviewMesh(painted, body->GetTransform().LocalToWorldMatrix(), kPoseToTake);
    view->ShowStagePreview();
    RunFrames(15);
    const Color ghost = BodyPixel("highlight_ghost");
    EXPECT_GT(ghost.b, ghost.r + 0.1f) << "the ghost takes the part's paint";
    EXPECT_GT(ghost.g, ghost.r) << "the ghost takes the part's paint";
}

TEST_F(HighlightLookTest, TheWorldGreysBehindTheHighlightAndComesBackAfterIt) {
    Spawn("name: Site\nchildren:\n" + SunYaml("[50, 30, 0]") + std::string(kGroundYaml));
    RunFrames(2);
    const Vector3 ground{1.5f, 0.0f, -2.0f};
    const auto saturation = [](const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    const Color plain = PixelAt(*camera, *CapturePicture("highlight_world_plain"), ground);
    ASSERT_GT(saturation(plain), 0.1f) << "the ground shows no colour to fade";
    view->AddHighlightObject(body, HighlightKey::Machine);
    view->ShowHighlightGroups();
    RunFrames(30);
    const Color faded = PixelAt(*camera, *CapturePicture("highlight_world_faded"), ground);
    EXPECT_LT(saturation(faded), saturation(plain) * 0.5f) << "the world keeps its colour behind the highlight";
    EXPECT_LT(Brightness(faded), Brightness(plain)) << "the world keeps its light behind the highlight";
    view->EndHighlightGroups();
    RunFrames(2);
    const Color after = PixelAt(*camera, *CapturePicture("highlight_world_after"), ground);
    EXPECT_NEAR(saturation(after), saturation(plain), 0.02f) << "the world stays faded";
}

} // namespace
} // namespace sitework::test
