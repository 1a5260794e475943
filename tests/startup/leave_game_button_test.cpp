#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/canvas/canvas_group.h"
#include "hud/core/hud_screenshot.h"
#include "startup/leave_game_button.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The game's interface with its Leave button, in game, and the camera that plays the shots.
class LeaveGameButtonTest : public test::UITest {
protected:
    LeaveGameButtonTest() {
        GameFlags::SetInGame(true);
        group = SpawnButton();
        camera = GameObject::Create("Camera").AddComponent<GameCameraController>();
        RunFrames();
    }

    ~LeaveGameButtonTest() override { GameFlags::Set(0); }

    Ref<CanvasGroup> SpawnButton() {
        GameObject& interface = SpawnCanvas(R"(
  - name: Leave
    RectTransform: {size: [180, 64]}
    Image: {}
    AnimatedButton: {}
    CanvasGroup: {}
    LeaveGameButton: {button: ., panel: .., group: .}
)");
        return interface.GetTransform().Find("Leave")->GetGameObject().GetComponent<CanvasGroup>();
    }

    static bool Shown(const CanvasGroup& group) {
        return group.Alpha() == 1.0f && group.BlocksRaycasts() && group.IsInteractable();
    }
    static bool Hidden(const CanvasGroup& group) {
        return group.Alpha() == 0.0f && !group.BlocksRaycasts() && !group.IsInteractable();
    }
    bool Shown() const { return Shown(*group); }
    bool Hidden() const { return Hidden(*group); }

    Ref<CanvasGroup> group;
    Ref<GameCameraController> camera;
};

TEST_F(LeaveGameButtonTest, AShotThatHidesTheHudTakesTheButtonAwayUntilTheCameraIsGivenBack) {
    ASSERT_TRUE(Shown());
    // A fly-over: the HUD goes, and the way out with it, through the chained shots of the run.
    camera->PushCameraMode([](float) {}, true, false, true);
    RunFrames();
    EXPECT_TRUE(Hidden());
    camera->SetOverrideLock(true);
    camera->PushCameraMode([](float) {}, false, false, true);
    RunFrames();
    EXPECT_TRUE(Hidden()) << "the second flight of the run still holds the HUD hidden";
    camera->SetOverrideLock(false);
    RunFrames();
    EXPECT_TRUE(Shown());

    // A pushed mode that leaves the HUD on the screen leaves the button too.
    camera->PushCameraMode([](float) {}, false, true, false);
    RunFrames();
    EXPECT_TRUE(Shown());
    camera->SetOverrideLock(false);
}

TEST_F(LeaveGameButtonTest, AButtonMadeDuringAShotComesHiddenAndTheCamerasGoingGivesItBack) {
    camera->PushCameraMode([](float) {}, true, false, true);
    const Ref<CanvasGroup> later = SpawnButton();
    RunFrames();
    EXPECT_TRUE(Hidden(*later));
    Destroy(&camera->GetGameObject());
    RunFrames();
    EXPECT_TRUE(Shown(*later));
    EXPECT_TRUE(Shown());
}

TEST_F(LeaveGameButtonTest, ThePictureOfTheGameIsTakenWithoutTheButtonWhichAShotStillHoldsAfterIt) {
    HudScreenshot::Taking().Raise(true);
    EXPECT_TRUE(Hidden()) << "the picture shows the game without its HUD, the way out included";
    HudScreenshot::Taking().Raise(false);
    EXPECT_TRUE(Shown());

    // A picture taken during a fly-over gives the button back only once the shot, too, has let the HUD go.
    camera->PushCameraMode([](float) {}, true, false, true);
    RunFrames();
    HudScreenshot::Taking().Raise(true);
    HudScreenshot::Taking().Raise(false);
    EXPECT_TRUE(Hidden());
    Destroy(&camera->GetGameObject());
    RunFrames();
    EXPECT_TRUE(Shown());
}

} // namespace
} // namespace sitework
