#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "startup/game_controller.h"
#include "startup/game_load_routine.h"
#include "support/engine_test.h"
#include "texts/game.h"
#include "ui/loading/loading_screen.h"
#include "world/streaming/asset_streamer.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The town with its streamers, and a truck on a floor: a site to play on.
constexpr std::string_view kSiteScene = R"(objects:
  - name: Camera
    tag: MainCamera
    position: [75, 60, 75]
    rotation: [90, 0, 0]
    Camera: {}
  - {name: Town, prefab: world/town}
  - name: Fleet
    FleetManager:
      machineIdNames: [{id: 1, name: flatbed_truck}]
      records: [{id: 1, kindFlags: 1}]
      startFleet: [{id: 1, position: [75, 0.6, 75]}]
  - name: Ground Colliders
    GroundKindRegistry: {}
    children:
      - {name: Gravel, position: [75, -0.5, 75], BoxCollider: {size: [40, 1, 40]}}
)";

constexpr std::string_view kMenuYaml = R"(name: Menu
children:
  - name: Controller
    GameController: {priority: -10, gameSceneName: site}
  - {name: Loading Screen, prefab: ui/loading/loading_screen}
)";

class GameLoadRoutineTest : public test::EngineTest {
protected:
    GameLoadRoutineTest() : EngineTest({.headless = true, .width = 1136, .height = 640, .dpi = 326.0f}) {
        WriteContent("site.scene.yaml", kSiteScene);
        Spawn(kMenuYaml);
        RunFrames(5);
        SaveSlotManager::SelectSlot(1);
    }
};

TEST_F(GameLoadRoutineTest, AStreamerThatHasNotStartedIsNotWaitedForAndStreamsOnceThePlayerHasControl) {
    GameController::LoadGame(*GameController::Instance());
    const Ref<Text> message = LoadingScreen::Instance()->messageText;
    const std::string almostReady = Localization::GetText(text::kLoadAlmostReady);
    int framesAlmostReady = 0;
    for (int frame = 0; frame < 300 && !GameFlags::IsInGame(); ++frame) {
        RunFrames();
        if (message->GetText() == almostReady) {
            ++framesAlmostReady;
        }
    }
    ASSERT_TRUE(GameFlags::IsInGame());
    // Between the last step's text and control only the managers' activation passes: no wait of the streamer's
    // frames on one whose scheduler only starts with that activation.
    EXPECT_GT(framesAlmostReady, 0);
    EXPECT_LT(framesAlmostReady, GameLoadRoutine::kStreamWaitFrames);
    EXPECT_TRUE(AssetStreamer::Instance()->IsStreaming());
    for (int frame = 0; frame < 300 && GameFlags::IsBusy(); ++frame) {
        RunFrames();
    }
    EXPECT_FALSE(GameFlags::IsBusy());
    TakeWarnings();
}

} // namespace
} // namespace sitework
