/*
 * Checks, in a streamed town seen through a scene camera, when the effects of the world detail are
 * attached, hidden, drawn and let go. The tests run frames so that streaming catches up, then
 * change the pause state, the view or a ground tile and read the effects' flags again. The effect
 * set belongs to the WorldDetailStreamer instance and is fetched from there at each look. The last
 * test saves pictures of the town and holds the triangle count of each view to a range.
 */
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "support/outdoor_scene.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/command_buffer_effect.h"
#include "world/streaming/command_buffer_effect_set.h"
#include "world/streaming/ground_covers.h"
#include "world/streaming/streamed_world_test.h"
#include "world/streaming/world_detail_streamer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sitework {
namespace {

const std::string kTownScene = test::TownViewYaml("[38, -35, 0]", "position: [0, 60, -150]");

class CommandBufferEffectSetTest : public test::StreamedWorldTest {
protected:
    // The scene gets three frames before anything is looked up in it, and the camera has to be
    // found before streaming can be started around it.
    CommandBufferEffectSetTest() {
        Spawn(kTownScene);
        RunFrames(3);
        camera = GameObject::Find("Town View/Camera");
        streamer = AssetStreamer::Instance();
        StreamAround(*camera);
    }

    // Looks from one point to another and waits 240 frames for streaming to follow. The points
    // must differ, and the line between them must not run exactly along the up vector, or the
    // rotation is undefined. That is why the look at the sky further down aims 360 units up but
    // also 1 unit north.
    void LookFrom(const Vector3& position, const Vector3& target) {
        Transform& transform = camera->GetTransform();
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(Quaternion::LookRotation(target - position, Vector3(0, 1, 0)));
        RunFrames(240);
    }

    Ref<GameObject> camera;
    Ref<AssetStreamer> streamer;
};

// The results fit the sign of the offset from the eye projected on the view direction: 1, 0, -4
// and 0 for the four points. Zero counts as not in front, and the point 5 units up still passes
// because height does not enter.
TEST(CommandBufferEffectSetInFront, OnlyPointsAheadOfTheCamera) {
    const Vector3 eye(0, 0, 0);
    const Vector3 ahead(0, 0, 1);
    EXPECT_TRUE(CommandBufferEffectSet::IsInFront({0, 5, 1}, eye, ahead));
    EXPECT_FALSE(CommandBufferEffectSet::IsInFront({3, 0, 0}, eye, ahead)) << "beside";
    EXPECT_FALSE(CommandBufferEffectSet::IsInFront({0, 0, -4}, eye, ahead)) << "behind";
    EXPECT_FALSE(CommandBufferEffectSet::IsInFront(eye, eye, ahead)) << "at the camera";
}

TEST_F(CommandBufferEffectSetTest, RemovingAnOwnerTakesOnlyItsEffects) {
    RunFrames(60);
    const std::size_t count = WorldDetailStreamer::Instance()->GetEffectSet().GetEffects().size();
    // Without effects the equal counts below would prove nothing.
    ASSERT_GT(count, 0u);
    WorldDetailStreamer::Instance()->GetEffectSet().RemoveOwner("nobody");
    WorldDetailStreamer::Instance()->GetEffectSet().RemoveOwner("");
    EXPECT_EQ(WorldDetailStreamer::Instance()->GetEffectSet().GetEffects().size(), count)
        << "cell content has no owner and stays";
}

TEST_F(CommandBufferEffectSetTest, PausedEffectsLetGoOfTheirBuffersAndComeBack) {
    LookFrom({20, 40, -60}, {40, 32, 60});
    auto attachedCount = [] {
        int count = 0;
        for (const auto& effect : WorldDetailStreamer::Instance()->GetEffectSet().GetEffects()) {
            count += effect->attached ? 1 : 0;
        }
        return count;
    };
    ASSERT_GT(attachedCount(), 0);
    // False as the first argument pauses and true resumes. The buffers have to be gone at once,
    // before another frame runs.
    WorldDetailStreamer::Instance()->GetEffectSet().SetPaused(false, false);
    EXPECT_EQ(attachedCount(), 0);
    // Further frames must not attach the effects again while the pause lasts.
    RunFrames(3);
    EXPECT_EQ(attachedCount(), 0);
    WorldDetailStreamer::Instance()->GetEffectSet().SetPaused(true, false);
    RunFrames(3);
    EXPECT_GT(attachedCount(), 0);
}

TEST_F(CommandBufferEffectSetTest, EffectsOutOfViewAreHiddenAndComeBack) {
    LookFrom({20, 40, -60}, {40, 32, 60});
    // Hidden effects stay attached, so both flags are needed to tell what is really drawn.
    auto shown = [] {
        int count = 0;
        for (const auto& effect : WorldDetailStreamer::Instance()->GetEffectSet().GetEffects()) {
            count += effect->attached && !effect->hidden ? 1 : 0;
        }
        return count;
    };
    const int ahead = shown();
    ASSERT_GT(ahead, 0);
    // Straight up: every cell and mesh leaves the view, and nothing is recorded again on the way back.
    LookFrom({20, 40, -60}, {20, 400, -59});
    EXPECT_LT(shown(), ahead);
    LookFrom({20, 40, -60}, {40, 32, 60});
    // The same pose has to give exactly the same count, which fails if an effect was lost while
    // out of view.
    EXPECT_EQ(shown(), ahead);
}

TEST_F(CommandBufferEffectSetTest, APlotsCoverIsDrawnUntilATileLiesUnderItAndAfter) {
    // The far north plot's pad over the square that its earthworks lay their ground on.
    constexpr IntPoint kTile{5, 14};
    // The hash of the mesh name finds the cover among the effects; the kind is compared as well,
    // so another effect with the same asset does not pass for it.
    const std::int32_t id = AssetStreamer::NameHash(GroundCovers::MeshName(kTile));
    // The target is the middle of square (5, 14) on a 25 unit grid: 5.5 x 25 = 137.5 and 14.5 x 25
    // = 362.5.
    LookFrom({100, 60, 300}, {137.5f, 37, 362.5f});
    auto cover = [id]() -> std::shared_ptr<CommandBufferEffect> {
        for (const auto& effect : WorldDetailStreamer::Instance()->GetEffectSet().GetEffects()) {
            if (effect->assetId == id && effect->kind == GroundCovers::kRenderKind) {
                return effect;
            }
        }
        return nullptr;
    };
    // Looks the cover up anew at each call, so an effect that was replaced or removed in between
    // is not judged by a stale pointer. No cover counts as not drawn.
    const auto drawn = [&cover] { return cover() && cover()->attached && !cover()->hidden; };
    ASSERT_TRUE(cover()) << "the plot's cell holds its cover";
    EXPECT_TRUE(drawn());
    GroundCovers::SetTileLaid(kTile, true);
    RunFrames(3);
    EXPECT_FALSE(drawn()) << "the tile draws the ground there";
    GroundCovers::SetTileLaid(kTile, false);
    RunFrames(3);
    EXPECT_TRUE(drawn()) << "and the pad closes once it is gone";
}

TEST_F(CommandBufferEffectSetTest, PicturesOfTheTown) {
    const struct {
        const char* name;
        Vector3 eye;
        Vector3 target;
    } views[] = {
        {"town", {-150, 95, -190}, {40, 32, 60}},          // over the crossroads toward the yard
        {"town_yard", {10, 44, 10}, {45, 33, 75}},         // the company yard from the main street
        {"town_street", {-130, 35.5f, 17}, {100, 33, 22}}, // down the main street at the height of a cab
        {"town_far", {-400, 140, -400}, {0, 32, 0}},       // the whole town from the south-west corner
    };
    const auto folder = engine::build_info::BakedContentDirectory().parent_path() / "pictures";
    for (const auto& view : views) {
        LookFrom(view.eye, view.target);
        const auto picture = engine::CaptureScreen();
        // Saved before the width is asserted, so the picture is there to look at even when that
        // assertion ends the test.
        engine::SaveScreenshot(folder / (std::string(view.name) + ".png"));
        ASSERT_EQ(picture->Width(), 1280);
        const engine::FrameStats stats = engine::LastFrameStats();
        // Both bounds are exclusive. A view in which the town is missing falls below the lower
        // one.
        EXPECT_GT(stats.triangles, 2000) << view.name;
        EXPECT_LT(stats.triangles, 40000) << view.name;
        // The view's name is the key in the test report, so names must differ: a repeated key
        // would overwrite the earlier value.
        RecordProperty(view.name, fmt::format("{} triangles in {} draws", stats.triangles, stats.drawCalls));
        std::printf("%s: %d triangles, %d draws\n", view.name, static_cast<int>(stats.triangles),
                    static_cast<int>(stats.drawCalls));
    }
}

} // namespace
} // namespace sitework
