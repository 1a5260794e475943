/*
 * Draws the widget gallery scene at two screen sizes and checks a few pixels of the captured
 * frame. The fixture starts the engine at the size under test, adds a camera and the scene, and
 * runs frames until the page is drawn. Points are given in the coordinates of the design and
 * mapped to the screen by Design, so one set of numbers serves both sizes.
 */
#include "engine/rendering/frame_capture.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/scene_manager.h"
#include "support/engine_test.h"

#include <cstdlib>

namespace sitework {
namespace {

/// The page of every widget drawn off screen, at the smallest and the largest screen the game supports.
class WidgetGalleryPictureTest : public test::EngineTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    WidgetGalleryPictureTest() {
        settings.width = GetParam().first;
        settings.height = GetParam().second;
        RestartEngine();
        Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        // Loaded additively, so that the camera made just above stays in place.
        SceneManager::LoadScene("scenes/widget_gallery", LoadMode::Additive);
        RunFrames(3);
    }

    /// Where a point of the 1136x640 design lands on this screen, with y down from the top.
    Vector2 Design(float x, float yFromTop) const {
        // The smaller ratio is the one that fits the whole design. At 2048 by 1536 it is 2048 /
        // 1136, about 1.8 and not 2.4, so the point (568, 40) lands at x 1024 and about 72 below
        // the top, near y 1464.
        const float scale = std::min(GetParam().first / 1136.0f, GetParam().second / 640.0f);
        return {x * scale, GetParam().second - yFromTop * scale};
    }
};

TEST_P(WidgetGalleryPictureTest, LooksFinished) {
    const std::shared_ptr<Texture2D> picture = engine::CaptureScreen();
    ASSERT_TRUE(picture);
    // The picture is written to disk only when this variable names a folder. The checks below do
    // not depend on it.
    if (const char* folder = std::getenv("SITEWORK_PICTURES")) {
        engine::SaveScreenshot(fmt::format("{}/widget_gallery_{}x{}.png", folder, GetParam().first, GetParam().second));
    }
    const auto at = [&](Vector2 point) {
        return picture->GetPixel32(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    const Color32 backdrop = at(Design(568, 40));
    EXPECT_LT(backdrop.r, 40) << "the dark backdrop";
    // Ranges instead of an exact colour, a strong yellow, leave room for shading and smoothed
    // edges.
    const auto isAccent = [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 80; };
    EXPECT_TRUE(isAccent(at(Design(90, 187)))) << "the main button";
    EXPECT_TRUE(isAccent(at(Design(50, 240)))) << "a box that is checked";
    EXPECT_FALSE(isAccent(at(Design(212, 240)))) << "a box that is not";
    EXPECT_TRUE(isAccent(at(Design(502, 423)))) << "the gauge, just past the top where its fill begins";
    // Two points at the same height on the bar, one in the filled part and one beyond it, must
    // differ clearly in green.
    const Color32 filled = at(Design(100, 487));
    EXPECT_GT(filled.g, 150) << "the green part of the bar";
    EXPECT_LT(at(Design(300, 487)).g, 100) << "and the rest of its track";
}

// The sizes make up the test names, such as 1136x640. Only letters and digits are allowed there.
INSTANTIATE_TEST_SUITE_P(Screens, WidgetGalleryPictureTest,
                         testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

} // namespace
} // namespace sitework
