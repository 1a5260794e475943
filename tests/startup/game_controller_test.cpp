#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/time.h"
#include "foundation/io/bytes.h"
#include "machines/fleet/fleet_manager.h"
#include "startup/game_controller.h"
#include "support/engine_test.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/windows/game_session.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

constexpr std::string_view kGameYaml = R"(name: Game
children:
  - name: Controller
    GameController: {priority: -10}
  - name: Fleet
    FleetManager:
      machineIdNames: [{id: 1, name: flatbed_truck}]
      records: [{id: 1, kindFlags: 1}]
      startFleet: [{id: 1, position: [0, 0.6, 0]}]
  - name: Floor
    position: [0, -0.5, 0]
    BoxCollider: {size: [40, 1, 40]}
  - {name: Loading Screen, prefab: ui/loading/loading_screen}
)";

/// A game in progress: the controller, a fleet of one truck under control, in game on slot 1.
class GameControllerTest : public test::EngineTest {
protected:
    GameControllerTest() : EngineTest({.headless = true, .width = 1136, .height = 640, .dpi = 326.0f}) {
        Spawn(kGameYaml);
        RunFrames(5);
        controller = GameController::Instance();
        fleet = FleetManager::Instance();
        SaveSlotManager::SelectSlot(1);
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(2);
        fleet->SetCurrentMachine(FleetManager::GetCurrentMachine());
        GameFlags::SetInGame(true);
        controller->ResetSaveTimer();
    }

    static std::size_t SavedMachines() { return SaveFileStore::ReadSectionValues<Bytes>(SaveSection::Machines).size(); }

    Ref<GameController> controller;
    Ref<FleetManager> fleet;
};

TEST_F(GameControllerTest, TheMenuStartsFromTheOptionsOfAStart) {
    // A new record has touch controls; a start gives the standard ones, as the options' reset does.
    EXPECT_EQ(GameOptionsData().controlMode, 0);
    EXPECT_EQ(GameOptions::GetControlMode(), 1);
}

TEST_F(GameControllerTest, QuittingSavesAtOnceAlsoWithADeferredSavePending) {
    controller->RequestSave(false, false);
    ASSERT_TRUE(controller->IsSaveInProgress());
    GetEngine().SendApplicationQuit();
    EXPECT_FALSE(controller->IsSaveInProgress());
    EXPECT_EQ(SavedMachines(), 1u);
    // The deferred one finds nothing left to write, and warns of nothing.
    RunFrames(2);
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(GameControllerTest, TwoDeferredRequestsInAFrameWriteOnce) {
    controller->RequestSave(false, false);
    controller->RequestSave(false, false);
    EXPECT_EQ(TakeWarnings().size(), 1u);
    RunFrames(1);
    EXPECT_FALSE(controller->IsSaveInProgress());
    EXPECT_EQ(SavedMachines(), 1u);
}

TEST_F(GameControllerTest, LeavingSavesTheFleetBeforeTearingItDown) {
    GameController::LeaveGame(*controller);
    EXPECT_FALSE(GameFlags::IsInGame());
    RunSeconds(4.0);
    EXPECT_EQ(SavedMachines(), 1u) << "the save holds the fleet as it stood";
    EXPECT_TRUE(fleet->GetFleetList().inWorld.empty());
    EXPECT_FALSE(FleetManager::GetCurrentMachine());
    EXPECT_FALSE(GameFlags::IsLeavingGame());
}

TEST_F(GameControllerTest, WhatTheGameLeftBehindShowsNothingOverTheMenu) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames(1);
    GameController::LeaveGame(*controller);
    // Said behind the loading overlay as the game is taken down, as a load's straps let go; and a question of the
    // game that waited its turn.
    RunFrames(2);
    ASSERT_TRUE(GameFlags::IsBusy());
    PopupManager::ShowToast("Straps off", 220);
    PopupManager::ShowMessage("Stage done", "On to the next stage.");
    RunSeconds(4.0);
    ASSERT_FALSE(GameFlags::IsBusy());
    const Ref<PopupManager> popups = PopupManager::Instance();
    ASSERT_TRUE(popups);
    // Nor when the next game comes up from behind its loading overlay.
    GameFlags::SetBusy(true);
    GameFlags::SetInGame(true);
    GameFlags::SetWindowSlotBOpen(false);
    GameFlags::SetBusy(false);
    RunSeconds(1.0);
    EXPECT_FALSE(popups->toastView->IsOpen());
    EXPECT_FALSE(PopupManager::IsDialogOpen());
}

TEST_F(GameControllerTest, TheFirstSaveThatFailsIsToldInAMessageThatStaysAndTheNextOnesInAToast) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames(1);
    const Ref<PopupManager> popups = PopupManager::Instance();
    ASSERT_TRUE(popups);
    // Something in the way of the new file, as a full or read-only folder refuses it.
    std::filesystem::create_directories(SaveSlotManager::GetCurrentSaveFilePath().string() + ".next/in the way");
    controller->RequestSave(false, false);
    RunSeconds(5.0);
    EXPECT_TRUE(popups->dialogView->IsOpen()) << "the message waits to be read";
    popups->dialogView->OnConfirmClicked();
    RunSeconds(1.0);

    controller->RequestSave(false, false);
    RunFrames(10);
    EXPECT_FALSE(popups->dialogView->IsOpen());
    EXPECT_TRUE(popups->toastView->IsOpen()) << "a failure told already is told again in passing";
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(GameControllerTest, SavesByItselfAfterTenMinutesInGame) {
    // The per-frame work is on from the start, with no leave needed to add it.
    EXPECT_GE(controller->UpdateCount(), 1u);
    controller->lastSaveTime = Time::UnscaledTime() - GameController::kSaveInterval - 1.0f;
    RunFrames(2);
    EXPECT_EQ(SavedMachines(), 1u);
    EXPECT_LT(controller->GetTimeSinceSave(), 1.0f);
}

TEST_F(GameControllerTest, PauseStopsTheClockOnceAndResumes) {
    EXPECT_TRUE(GameController::SetPaused(controller, true));
    EXPECT_FALSE(GameController::SetPaused(controller, true));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(GameController::SetPaused(controller, false));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameControllerTest, AnswersTheMenusSaveAndLeaveWhileItLives) {
    GameSession::RequestSave(false);
    EXPECT_TRUE(controller->IsSaveInProgress());
    RunFrames(1);
    EXPECT_EQ(SavedMachines(), 1u);
    GameSession::Leave();
    EXPECT_FALSE(GameFlags::IsInGame());
    RunSeconds(4.0);
    Destroy(controller->GetGameObject());
    RunFrames(1);
    GameSession::Leave(); // reaches nobody
    EXPECT_FALSE(GameFlags::IsLeavingGame());
}

TEST_F(GameControllerTest, CollectsMessagesWithASeparator) {
    controller->AddMessage("A");
    controller->AddMessage("B");
    EXPECT_EQ(controller->pendingMessages, "A\nB");
}

} // namespace
} // namespace sitework
