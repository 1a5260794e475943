#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/input/player_input.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "game_interface.h"
#include "hud/core/hud_controller.h"
#include "hud/interface/ui_manager.h"
#include "ui/canvas/interface_root.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The game's HUD under the game's interface host, with the main camera, in game.
class CameraShotHudTest : public test::UITest {
protected:
    CameraShotHudTest() {
        SaveSlotManager::SelectSlot(1); // the money counter shows the slot's money
        GameObject::Create("Player Input").AddComponent<PlayerInput>();
        Spawn(test::GameInterface("UIManager: {}"));
        camera = GameObject::Create("Camera").AddComponent<GameCameraController>();
        RunFrames();
        hud = HudController::Instance();
        GameFlags::SetInGame(true);
        RunFrames();
    }

    ~CameraShotHudTest() override { GameFlags::Set(0); }

    bool HudHidden() const { return (hud->GetStateFlags() & HudController::kHidden) != 0; }

    Ref<GameCameraController> camera;
    Ref<HudController> hud;
};

TEST_F(CameraShotHudTest, AShotThatHidesTheHudKeepsItHiddenWhateverClosesUntilTheCameraIsGivenBack) {
    ASSERT_TRUE(hud);
    ASSERT_FALSE(HudHidden());
    camera->PushCameraMode([](float) {}, true, true, false);
    EXPECT_TRUE(HudHidden());
    // A menu or a dialog that closes while the shot runs gives the HUD back as it goes.
    InterfaceRoot::SetHudVisible(true);
    EXPECT_TRUE(HudHidden()) << "the shot still runs";
    // Chained shots under the override lock keep it hidden too.
    camera->SetOverrideLock(true);
    camera->PushCameraMode([](float) {}, false, true, false);
    InterfaceRoot::SetHudVisible(true);
    EXPECT_TRUE(HudHidden());
    camera->SetOverrideLock(false);
    EXPECT_FALSE(HudHidden()) << "the end of the shot brings the HUD back";

    // A pushed mode that leaves the HUD alone does not hold it.
    camera->PushCameraMode([](float) {}, false, true, false);
    InterfaceRoot::SetHudVisible(false);
    InterfaceRoot::SetHudVisible(true);
    EXPECT_FALSE(HudHidden());
    camera->SetOverrideLock(false);
}

} // namespace
} // namespace sitework
