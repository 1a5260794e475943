/*
 * Plays shots on a game camera built from its prefab and checks the pivot, the notice popup and
 * whether a camera mode is pushed. The fixture's constructor sets up the popups, the camera and
 * one path shot; tests may change that shot's fields before they call Play. Callbacks add 1 or 10
 * to one shared counter, so its value tells which of them ran. The calls that run frames or
 * seconds form the timeline against which each check is placed.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/look_at_camera.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"

namespace sitework {
namespace {

/// The game camera in game, and a shot with two straight paths: the camera's from (0, 10, 0) to (40, 10, 0), the
/// looked-at point's from (0, 0, 20) to (40, 0, 20).
class LookAtCameraTest : public test::EngineTest {
protected:
    LookAtCameraTest() {
        LocalizationManager::LoadTexts(true);
        GameFlags::Set(0);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        controller = Instantiate(Resources::LoadPrefab("camera/game_camera"))->GetComponent<GameCameraController>();
        GameObject& shotObject = Spawn(R"(
name: Shot
LookAtCamera: {shotMode: Path, cameraPath: Camera Path, targetPath: Target Path, holdTime: 1, moveDuration: 2,
               fieldOfView: 40}
children:
  - {name: Camera Path, CatmullRomSpline: {points: [[0, 10, 0], [20, 10, 0], [40, 10, 0]]}}
  - {name: Target Path, CatmullRomSpline: {points: [[0, 0, 20], [20, 0, 20], [40, 0, 20]]}}
)");
        shot = shotObject.GetComponent<LookAtCamera>();
        RunFrames();
        GameFlags::SetInGame(true);
        RunFrames();
    }
    // The flags are set through static calls and not held by the fixture, so the in-game flag
    // raised in the constructor is cleared here for whatever runs next.
    ~LookAtCameraTest() override { GameFlags::Set(0); }

    Vector3 PivotPosition() { return controller->GetPivot()->Position(); }

    Ref<GameCameraController> controller;
    Ref<LookAtCamera> shot;
    int finished = 0;
};

TEST_F(LookAtCameraTest, FixedShotRunsOnPassedTimeSoItEndsWhileTheGameIsPaused) {
    shot->shotMode = LookAtCamera::ShotMode::Fixed;
    shot->cameraPosition = {5, 20, 5};
    shot->targetPosition = {5, 0, 30};
    shot->moveDuration = 5;
    shot->noticeTextName = "CompanyYard";
    Time::SetTimeScale(0);
    shot->Play([this] { ++finished; });
    EXPECT_TRUE(controller->IsModePushed());
    RunFrames();
    const Ref<NoticeView> notice = PopupManager::Instance()->noticeView;
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_EQ(notice->noticeText->GetText(), LocalizationManager::GetTextByName("CompanyYard"))
        << "a gate's notice is the place's text alone";
    EXPECT_EQ(notice->noticeRect->AnchoredPosition(), Vector2(0, NoticeView::kBottomOffset))
        << "and stands at the bottom, clear of the view";
    RunSeconds(1);
    EXPECT_NEAR(PivotPosition().y, 20, 1e-4) << "the pose is applied every frame";
    // About 4.9 s have gone by after this step, just short of moveDuration at 5, and the next 0.3
    // s crosses it. The fixture's holdTime of 1 adds nothing to a fixed shot, or the callback
    // would not have run by 5.2 s.
    RunSeconds(3.9);
    EXPECT_EQ(finished, 0);
    RunSeconds(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(controller->IsModePushed()) << "the camera is given back";
    EXPECT_EQ(shot->Elapsed(), 0);
    RunSeconds(0.5);
    EXPECT_FALSE(PopupManager::Instance()->noticeView->IsOpen());
    // A failed EXPECT does not leave the test, so the time scale is put back even when a check
    // above fails.
    Time::SetTimeScale(1);
}

TEST_F(LookAtCameraTest, PathShotRestsMovesAndRestsAndReversedPathsStartAtTheirEnds) {
    shot->reverseCameraPath = true;
    shot->reverseTargetPath = true;
    shot->Play([this] { ++finished; });
    RunFrames(2);
    EXPECT_NEAR(PivotPosition().x, 40, 1e-3);
    EXPECT_NEAR(GameCameraController::GetCamera()->FieldOfView(), 40, 1e-4);
    // The shot lasts 1 s of hold, 2 s of move and 1 s of hold, 4 s in all. Here it is about
    // halfway through the move; 1.5 s later it rests at x = 0, and at about 4.2 s it has finished.
    RunSeconds(2.0);
    EXPECT_LT(PivotPosition().x, 39) << "moving toward the start once the first hold is over";
    RunSeconds(1.5);
    EXPECT_NEAR(PivotPosition().x, 0, 1e-3);
    EXPECT_EQ(finished, 0) << "the end hold";
    RunSeconds(0.7);
    EXPECT_EQ(finished, 1);
}

TEST_F(LookAtCameraTest, PathShotWithoutBothPathsDoesNothingAndAReplayFromTheCallbackKeepsItsOwn) {
    shot->targetPath = {};
    shot->Play([this] { ++finished; });
    EXPECT_FALSE(controller->IsModePushed());
    // Longer than the 4 s of a complete path shot, so a callback that was merely delayed would
    // show up.
    RunSeconds(6);
    EXPECT_EQ(finished, 0);

    shot->shotMode = LookAtCamera::ShotMode::Fixed;
    shot->moveDuration = 0.5f;
    shot->Play([this] {
        ++finished;
        // The first run makes the counter 1 and starts the replay, whose callback makes it 11. Had
        // the replay kept the first callback, the counter would end at 2.
        if (finished == 1) {
            shot->Play([this] { finished += 10; });
        }
    });
    RunSeconds(2);
    EXPECT_EQ(finished, 11) << "the shot played again from its callback ran its own callback";
}

TEST_F(LookAtCameraTest, AShotAskedForWhileAnotherHoldsTheCameraIsLeftOutAndItsCallbackRunsAtOnce) {
    GameObject& otherObject = Spawn("LookAtCamera: {shotMode: Fixed, moveDuration: 0.5}");
    const Ref<LookAtCamera> other = otherObject.GetComponent<LookAtCamera>();
    RunFrames();
    shot->Play([this] { ++finished; });
    // No frame runs between this call and the check, so the callback must have run before Play
    // returned.
    other->Play([this] { finished += 10; });
    EXPECT_EQ(finished, 10) << "what waited for the second shot goes on";
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_TRUE(TakeErrors().empty());
    RunSeconds(6);
    EXPECT_EQ(finished, 11) << "the first shot plays to its end";
    EXPECT_FALSE(controller->IsModePushed());
}

} // namespace
} // namespace sitework
