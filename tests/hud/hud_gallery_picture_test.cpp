/*
 * Plays the gallery scene at two screen sizes with two simulated fingers, then saves a picture of
 * it. The fixture restarts the engine at the size under test and loads the scene; the test holds
 * the stick and throttle, checks their axes, captures the screen and lets go. Only the axes, the
 * capture's success and the absence of errors are checked, as the picture is not compared with
 * anything.
 */
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/scene_manager.h"
#include "hud/controls/virtual_input_button.h"
#include "hud/controls/virtual_joystick.h"
#include "hud_control_test_support.h"

namespace sitework {
namespace {

/// The driving HUD drawn off screen at the smallest and the largest screen the game supports, with a thumb on the
/// stick and one on the throttle, for a person to look at.
class HudGalleryPictureTest : public test::ControlTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    HudGalleryPictureTest() {
        // The base fixtures have already set up an engine by now, so the size is written first and
        // the restart applies it.
        settings.width = GetParam().first;
        settings.height = GetParam().second;
        RestartEngine();
        // The inherited host and input pointers are set anew after the restart, and registered
        // again, so that the controls talk to objects of the running engine.
        host = &GameObject::Create("Interface").AddComponent<test::TestInterfaceHost>();
        InterfaceRoot::SetHost(Ref<IInterfaceHost>(host));
        input = &GameObject::Create("Player Input").AddComponent<test::TestPlayerInput>();
        ControlInput::Set(Ref<IControlInput>(input));
        Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        // Additive loading keeps the input, host and camera created above.
        SceneManager::LoadScene("scenes/hud_gallery", LoadMode::Additive);
        RunFrames(2);
        gallery = GameObject::Find("Hud Gallery").Get();
        for (const Ref<OnScreenControl>& control : gallery->GetComponentsInChildren<OnScreenControl>()) {
            control->SetVisible(true, true);
        }
        RunFrames();
    }

    GameObject* gallery = nullptr;
};

TEST_P(HudGalleryPictureTest, DrivesAndLooksFinished) {
    GameObject& steering = Find(*gallery, "Steering");
    GameObject& throttle = Find(*gallery, "Throttle");
    const Vector2 stick = CenterOf(RectTransform::Of(steering));
    // The tighter side decides: 1136x640 gives 1, and 2048x1536 gives min(1.80, 2.4) = 1.80, so
    // the 60-unit drag becomes about 108 pixels.
    const float scale = std::min(GetParam().first / 1136.0f, GetParam().second / 640.0f);
    engine::QueueInput(engine::TouchEvent{0, TouchPhase::Began, stick});
    engine::QueueInput(engine::TouchEvent{1, TouchPhase::Began, CenterOf(RectTransform::Of(throttle))});
    RunFrames();
    // Sent a frame after the touch began, under the same finger id 0, so it continues that touch
    // as a drag.
    engine::QueueInput(engine::TouchEvent{0, TouchPhase::Moved, stick + Vector2(-60 * scale, 0)});
    RunSeconds(0.5);
    EXPECT_LT(Axis("Steer"), -0.5f) << "steering left";
    EXPECT_FLOAT_EQ(Axis("Pedal"), 1) << "on the throttle at the same time";

    // Taken before the fingers lift, so the picture shows both controls in use.
    ASSERT_TRUE(engine::CaptureScreen());
    engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() /
                           fmt::format("pictures/hud/hud_gallery_{}x{}.png", GetParam().first, GetParam().second));

    engine::QueueInput(engine::TouchEvent{0, TouchPhase::Ended, stick});
    engine::QueueInput(engine::TouchEvent{1, TouchPhase::Ended, CenterOf(RectTransform::Of(throttle))});
    RunFrames(2);
    EXPECT_EQ(Axis("Steer"), 0);
    EXPECT_EQ(Axis("Pedal"), 0);
    EXPECT_TRUE(TakeErrors().empty());
}

// The size names each case and, in the test, its picture, so the two runs do not overwrite each
// other's file.
INSTANTIATE_TEST_SUITE_P(Screens, HudGalleryPictureTest, testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

} // namespace
} // namespace sitework
