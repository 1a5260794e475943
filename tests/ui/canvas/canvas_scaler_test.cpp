/*
 * Checks the scale factor that a canvas gets from its scaler, the multiplier that pages put on
 * top, and a layout group that leaves its children alone. The scaler works out a factor from the
 * screen and its own settings, and the canvas shows it after a frame has run. The expected numbers
 * rest on the 1600 by 1200 screen that the fixture sets up before each test.
 */
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "ui/canvas/canvas_scaler.h"
#include "ui/canvas/empty_layout_group.h"
#include "ui/canvas/scaled_canvas_behaviour.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// A screen of 1600 by 1200, so that the factors are easy to tell.
class CanvasScalerTest : public test::UITest {
protected:
    CanvasScalerTest() { RestartOnScreen(1600, 1200); }
};

TEST_F(CanvasScalerTest, ScreenSizeFactorsByMatchMode) {
    GameObject& root = Spawn("name: Root\nRectTransform: {}\nCanvas: {}\nCanvasScaler: {uiScaleMode: "
                             "ScaleWithScreenSize, referenceResolution: [800, 600], scaleMultiplier: 1.2}");
    auto& scaler = *root.GetComponent<CanvasScaler>();
    RunFrames();
    // Both axes give 2 (1600 / 800 and 1200 / 600), so the match mode does not matter here. The
    // multiplier of 1.2 reaches the canvas, as 2.4, but not this getter.
    EXPECT_FLOAT_EQ(scaler.GetScreenSizeScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->ScaleFactor(), 2.4f);
    struct Case {
        ScreenMatchMode mode;
        Vector2 reference;
        float match;
        float factor;
    };
    // Against 800 by 1200 the axes differ: 2 across and 1 down. Expand takes the smaller, Shrink
    // the larger, and an even match their geometric mean, the square root of 2.
    for (const Case& c :
         {Case{ScreenMatchMode::Expand, {800, 1200}, 0, 1.0f}, Case{ScreenMatchMode::Shrink, {800, 1200}, 0, 2.0f},
          Case{ScreenMatchMode::MatchWidthOrHeight, {800, 1200}, 0.5f, 1.4142135f}}) {
        scaler.screenMatchMode = c.mode;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        // The factor is worked out from the current fields on each call, so no frame is needed
        // between cases.
        EXPECT_NEAR(scaler.GetScreenSizeScaleFactor(), c.factor, 1e-5f);
    }
}

TEST_F(CanvasScalerTest, PhysicalSizeFallsBackOnADensityOfNinetySix) {
    GameObject& root =
        Spawn("name: Root\nRectTransform: {}\nCanvas: {}\nCanvasScaler: {uiScaleMode: ConstantPhysicalSize}");
    RunFrames();
    // A screen that reports no density counts as 96, which gives 96 / 72, or about 1.33.
    const float dpi = Screen::Dpi() == 0 ? 96.0f : Screen::Dpi();
    EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->ScaleFactor(), dpi / 72.0f);
    EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->ReferencePixelsPerUnit(), 75.0f);
}

TEST_F(CanvasScalerTest, MultiplierNeedsAScalerAndTheEmptyGroupPlacesNothing) {
    GameObject& root = Spawn(R"(
name: Root
RectTransform: {}
Canvas: {}
children:
  - name: Group
    RectTransform: {anchor: Center, size: [400, 300]}
    EmptyLayoutGroup: {}
    children:
      - {name: Child, RectTransform: {anchor: TopLeft, position: [10, -10], size: [50, 40]}}
)");
    auto& page = root.AddComponent<ScaledCanvasBehaviour>();
    // The root has a canvas but no scaler to take the multiplier, which is reported as one error.
    page.SetScaleMultiplier(1.2f);
    EXPECT_EQ(TakeErrors().size(), 1u);
    RunFrames(2);
    const auto& child = RectTransform::Of(Find(root, "Group/Child"));
    // A layout group that arranged its children would have moved or resized this one.
    EXPECT_EQ(child.AnchoredPosition(), Vector2(10, -10));
    EXPECT_EQ(child.Size(), Vector2(50, 40));
}

// The popups' page owns its canvas and scales it through its scaler: the theme's reference size fits the screen, and
// the interface root's multiplier enlarges it.
TEST_F(CanvasScalerTest, ThePopupsPageScalesItsCanvasToShowTheReferenceSize) {
    GameObject& popups = *Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames();
    const Ref<Canvas> canvas = popups.GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1600.0f / 1136.0f) << "the width is the closer fit";
    // The page measures the screen divided by the factor: 1136 wide and 1200 * 0.71 = 852 high.
    EXPECT_EQ(RectTransform::Of(popups).SizeDelta(), Vector2(1136, 1200 * 1136.0f / 1600.0f));
    popups.GetComponent<PopupManager>()->SetScaleMultiplier(1.5f);
    // The new multiplier shows on the canvas only after a frame: 1.5 * 1.408, or about 2.11.
    RunFrames();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f * 1600.0f / 1136.0f);
}

} // namespace
} // namespace sitework
