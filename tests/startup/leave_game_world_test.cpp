#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "locations/ambient/ambient_character.h"
#include "locations/ambient/location_area.h"
#include "startup/game_controller.h"
#include "startup/site_game_test.h"
#include "world/environment/environment_controller.h"
#include "world/environment/spline_convoy.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The site with the town's life about the truck: the camera that follows it, the sky with its clock, the convoy on
/// its ring road and people on a pavement out of the camera's sight.
class LeaveGameWorldTest : public test::SiteGameTest {
protected:
    LeaveGameWorldTest()
        : SiteGameTest(R"(  - {name: Camera Rig, GameCameraController: {mainCamera: ../Camera}}
  - {name: Locations, LocationManager: {}}
  - name: Environment
    prefab: world/environment
    EnvironmentController: {convoy: ../Convoy}
  - {name: Highlight View, HighlightView: {stagePreviewLayer: .}, HighlightMeshLayer: {}}
  - name: Convoy
    SplineConvoy: {path: Ring Road, members: [Truck], speed: 0.01, headClip: audio/machines/engine_900_low}
    children:
      - name: Ring Road
        CatmullRomSpline:
          loopMode: Closed
          points: [[-100, 0.05, -100], [250, 0.05, -100], [250, 0.05, 250], [-100, 0.05, 250]]
      - {name: Truck}
  - name: Pedestrians
    LocationArea:
      initMode: OnAwake
      prefabs: ["@locations/people/walker_a"]
      targetCount: 3
      maxCount: 3
    children:
      - name: Pavement
        WalkArea:
          maxCharacters: 3
          waypoints:
          - {position: [160, 0.05, 75], links: [1], radius: 1.6, spawnable: false, exit: true}
          - {position: [170, 0.05, 75], links: [0, 2], radius: 1.6, spawnable: true, exit: false}
          - {position: [180, 0.05, 75], links: [1, 3], radius: 1.6, spawnable: true, exit: false}
          - {position: [190, 0.05, 75], links: [2], radius: 1.6, spawnable: false, exit: true}
)") {}

    void Leave() {
        GameController::LeaveGame(*GameController::Instance());
        // The loading screen is busy from the Leave until the menu is back.
        for (int frame = 0; frame < 300 && GameFlags::IsBusy(); ++frame) {
            RunFrames();
        }
        ASSERT_FALSE(GameFlags::IsInGame());
    }

    static int PeopleOut(const LocationArea& area) {
        int out = 0;
        for (const Ref<AmbientCharacter>& character : area.GetCharacters()) {
            out += character && character->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
        }
        return out;
    }
};

TEST_F(LeaveGameWorldTest, BehindTheSlotScreenNothingOfTheTownIsDrawnMovesOrIsHeardAndPlayBringsItBack) {
    PlayUntilInGame();
    RunFrames(60);
    const Ref<GameCameraController> rig = GameCameraController::Instance();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    const Ref<LocationArea> people = FindObjectOfType<LocationArea>();
    ASSERT_TRUE(rig && environment && people && environment->GetConvoy());
    const Ref<SplineConvoy> convoy = environment->GetConvoy();
    const Ref<Camera> camera = GameCameraController::GetCamera();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->IsEnabled());
    ASSERT_GT(PeopleOut(*people), 0) << "the people are out on the pavement while the game runs";

    Leave();
    EXPECT_FALSE(camera->IsEnabled()) << "the world is not drawn under the menu";
    EXPECT_EQ(rig->UpdateCount(), 0u) << "nor followed by the camera";
    EXPECT_EQ(rig->LateUpdateCount(), 0u);
    EXPECT_EQ(PeopleOut(*people), 0) << "nobody stands or walks behind the slot screen";
    EXPECT_FALSE(convoy->IsEnabled());
    const float phase = convoy->phase;
    const float hour = environment->GetTimeOfDay();
    RunFrames(90);
    EXPECT_EQ(convoy->phase, phase) << "the convoy does not drive on behind the slot screen";
    EXPECT_EQ(environment->GetTimeOfDay(), hour) << "nor does the sky move on";
    EXPECT_EQ(PeopleOut(*people), 0);

    PlayUntilInGame();
    RunFrames(60);
    EXPECT_TRUE(camera->IsEnabled());
    EXPECT_GT(rig->UpdateCount(), 0u);
    EXPECT_NE(convoy->phase, phase) << "the convoy drives again";
    EXPECT_GT(PeopleOut(*people), 0) << "and people come out again";
    TakeWarnings();
}

} // namespace
} // namespace sitework
