/// A game to play on: the menu with the game controller and the loading overlay, and the site scene that it loads,
/// the town with its streamers and a truck of the start fleet on a gravel floor in its middle, on slot 1. A test
/// adds objects of its own to the site.
#pragma once

#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "startup/game_controller.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sitework::test {

class SiteGameTest : public EngineTest {
protected:
    explicit SiteGameTest(std::string_view siteObjects = {})
        : EngineTest({.headless = true, .width = 1136, .height = 640, .dpi = 326.0f}) {
        WriteContent("site.scene.yaml", std::string(kSiteScene) + std::string(siteObjects));
        Spawn(kMenuYaml);
        RunFrames(5);
        SaveSlotManager::SelectSlot(1);
    }

    /// Plays the slot, as Play does, and runs until the game is on.
    void PlayUntilInGame() {
        GameController::LoadGame(*GameController::Instance());
        for (int frame = 0; frame < 300 && !GameFlags::IsInGame(); ++frame) {
            RunFrames();
        }
        ASSERT_TRUE(GameFlags::IsInGame());
    }

    /// Leaves the game, as Leave does, and runs until the menu is back.
    void Leave() {
        GameController::LeaveGame(*GameController::Instance());
        // The loading screen is busy from the Leave until the menu is back.
        for (int frame = 0; frame < 300 && GameFlags::IsBusy(); ++frame) {
            RunFrames();
        }
        ASSERT_FALSE(GameFlags::IsInGame());
    }

private:
    static constexpr std::string_view kSiteScene = R"(objects:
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

    static constexpr std::string_view kMenuYaml = R"(name: Menu
children:
  - name: Controller
    GameController: {priority: -10, gameSceneName: site}
  - {name: Loading Screen, prefab: ui/loading/loading_screen}
)";
};

} // namespace sitework::test
