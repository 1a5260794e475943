#include "career/finance/statement_period.h"
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "foundation/core/manager.h"
#include "startup/game_controller.h"
#include "startup/game_load_routine.h"
#include "startup/site_game_test.h"
#include "texts/game.h"
#include "ui/loading/loading_screen.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/asset_streamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sitework {
namespace {

/// A manager of the game scene whose set-up spans frames; it counts its hooks.
class SlowSetUp final : public Manager<SlowSetUp> {
public:
    static constexpr int kSetUpFrames = 12;

    int setUps = 0;
    int activations = 0;

    static void DescribeFields(FieldTable<SlowSetUp>& fields) { fields.Inherit<ManagerBase>(); }

private:
    Routine OnInitialize() override {
        ++setUps;
        for (int frame = 0; frame < kSetUpFrames; ++frame) {
            co_await NextFrame();
        }
    }
    Routine OnPrepare() override {
        ++activations;
        co_return;
    }
};
SITEWORK_COMPONENT(SlowSetUp);

/// The site with a manager whose set-up spans frames.
class GameLoadRoutineTest : public test::SiteGameTest {
protected:
    GameLoadRoutineTest() : SiteGameTest("  - {name: Slow, SlowSetUp: {priority: 5}}\n") {}
};

TEST_F(GameLoadRoutineTest, TheSceneManagersAreSetUpOnceAndActivatedOnEachPlay) {
    PlayUntilInGame();
    const Ref<SlowSetUp> slow = SlowSetUp::Instance();
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->setUps, 1) << "the load must not run a set-up of its own beside the scene's";
    EXPECT_EQ(slow->activations, 1);
    EXPECT_TRUE(SlowSetUp::IsTypeInitialized()) << "the game starts only once the scene's set-up has ended";

    GameController::LeaveGame(*GameController::Instance());
    for (int frame = 0; frame < 300 && LoadingScreen::Instance()->IsShown(); ++frame) {
        RunFrames();
    }
    PlayUntilInGame();
    EXPECT_EQ(slow->setUps, 1) << "the scene stays, and so do its managers' set-ups";
    EXPECT_EQ(slow->activations, 2);
    TakeWarnings();
}

TEST_F(GameLoadRoutineTest, BehindTheOverlayTheLoadWaitsOnlyForTheFramesThatItsWorkTakes) {
    GameController::LoadGame(*GameController::Instance());
    for (int frame = 0; frame < 300 && LoadingScreen::State() == LoadingState::FadingIn; ++frame) {
        RunFrames();
    }
    int frames = 0;
    for (; frames < 300 && !GameFlags::IsInGame(); ++frames) {
        RunFrames();
    }
    ASSERT_TRUE(GameFlags::IsInGame());
    // The slowest manager's set-up, and besides it a frame each: the overlay's own once it is opaque, the scene's
    // load, and the fleet's machines starting before the player takes one. Managers that are set up or activated at
    // once, and the steps between, cost none.
    EXPECT_LE(frames, SlowSetUp::kSetUpFrames + 3);
    TakeWarnings();
}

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

TEST_F(GameLoadRoutineTest, ACompanyComesBackWholeWithItsBooksAndStatistics) {
    PlayUntilInGame();
    GameState& played = SaveSlotManager::GetCurrentGameState();
    played.AddMoney(9'200, LedgerKind::Income, LedgerCategory::MissionReward);
    StatementPeriod::CloseStatementPeriod(played);
    TakeErrors(); // the statement's dialog, which this scene has no popups for
    played.AddMoney(2'000, LedgerKind::Income, LedgerCategory::Bonus);
    played.AddMoney(-300, LedgerKind::Expense, LedgerCategory::Fine);
    played.RecordMissionResult("yard_delivery", 3.5f);
    played.RecordMissionFailure("quarry_haul");
    played.CountMachineDelivery();
    GameController::Instance()->RequestSave(false, true);

    const std::int32_t money = played.GetMoney();
    const FinanceLedger running = played.GetData().GetLedger();
    const std::vector<FinanceLedger> history = played.GetData().GetLedgerHistory();
    ASSERT_EQ(history.size(), 2u) << "the running ledger and the closed statement";
    EXPECT_EQ(running.GetIncomeTotal(), 2'000);
    EXPECT_EQ(history[1].GetIncomeTotal(), 9'200);
    EXPECT_TRUE(SaveFileStore::ReadCurrentSlotGameState().Equals(played)) << "the profile reads back as it was saved";

    GameController::LeaveGame(*GameController::Instance());
    for (int frame = 0; frame < 300 && LoadingScreen::Instance()->IsShown(); ++frame) {
        RunFrames();
    }
    // The slot is read afresh from its file, as on a new start.
    SaveSlotManager::SelectSlot(0);
    SaveSlotManager::SelectSlot(1);
    PlayUntilInGame();
    GameState& loaded = SaveSlotManager::GetCurrentGameState();
    EXPECT_EQ(loaded.GetMoney(), money);
    EXPECT_EQ(loaded.GetData().GetLedger(), running);
    EXPECT_EQ(loaded.GetData().GetLedgerHistory(), history);
    EXPECT_TRUE(loaded.GetStatistics().HasCompletedMission("yard_delivery"));
    EXPECT_EQ(loaded.GetStatistics().machineDeliveries, 1);
    TakeWarnings();
}

TEST_F(GameLoadRoutineTest, TheMenuShowsTheOptionsOfAStartAndTheCompanyLeftKeepsItsOwn) {
    PlayUntilInGame();
    GameOptions::SetUnitSystem(0);
    GameOptions::SetTrafficDensity(1);
    GameOptions::SetControlMode(0);

    GameController::LeaveGame(*GameController::Instance());
    for (int frame = 0; frame < 300 && LoadingScreen::Instance()->IsShown(); ++frame) {
        RunFrames();
    }
    EXPECT_EQ(GameOptions::GetUnitSystem(), 1);
    EXPECT_EQ(GameOptions::GetTrafficDensity(), 3);
    EXPECT_EQ(GameOptions::GetControlMode(), 1);
    // A save while the menu's options are in force writes the company's.
    GameState& left = SaveSlotManager::GetCurrentGameState();
    left.PrepareWrite(1);
    EXPECT_EQ(left.GetData().options.unitSystem, 0);
    EXPECT_EQ(left.GetData().options.trafficDensity, 1);

    // Played again from its page, with no slot chosen anew.
    PlayUntilInGame();
    EXPECT_EQ(GameOptions::GetUnitSystem(), 0);
    EXPECT_EQ(GameOptions::GetTrafficDensity(), 1);
    EXPECT_EQ(GameOptions::GetControlMode(), 0);
    // Chosen anew, the slot gives what its file holds.
    GameController::Instance()->RequestSave(false, true);
    GameOptions::SetUnitSystem(1);
    SaveSlotManager::SelectSlot(1);
    EXPECT_EQ(GameOptions::GetUnitSystem(), 0);
    TakeWarnings();
}

/// The site under the sky of the game: its day and weather.
class GameLoadRoutineSkyTest : public test::SiteGameTest {
protected:
    GameLoadRoutineSkyTest()
        : SiteGameTest("  - {name: Environment, prefab: world/environment}\n"
                       "  - {name: Highlight View, HighlightView: {stagePreviewLayer: .}, HighlightMeshLayer: {}}\n") {}
};

TEST_F(GameLoadRoutineSkyTest, TheClockStandsAtTheSavedHourWhileAGameIsLoadedAgain) {
    PlayUntilInGame();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    ASSERT_TRUE(environment);
    // Saved a frame or two before nightfall: a load that let the clock run would see the night fall behind it.
    environment->SetTimeOfDay(0.79996f);
    GameController::Instance()->RequestSave(false, true);
    GameController::LeaveGame(*GameController::Instance());
    for (int frame = 0; frame < 300 && LoadingScreen::Instance()->IsShown(); ++frame) {
        RunFrames();
    }
    const float savedHour = SaveFileStore::ReadCurrentSlotGameState().GetData().timeOfDay;
    ASSERT_LT(savedHour, 0.8f) << "saved by day";

    std::vector<int> turns;
    struct Listener : Trackable {
        std::vector<int>* turns = nullptr;
        void OnPhase(int phase) { turns->push_back(phase); }
    } listener;
    listener.turns = &turns;
    environment->AddDayPhaseListener({&listener, &Listener::OnPhase});
    PlayUntilInGame();
    EXPECT_EQ(environment->GetTimeOfDay(), savedHour);
    // The hour restored may turn the menu's night back to day, but no night falls and lifts again behind the overlay.
    EXPECT_EQ(std::count(turns.begin(), turns.end(), static_cast<int>(DayPhase::Night)), 0);
    EXPECT_FALSE(environment->IsNight());
    // Once the player has the machine the clock runs again, and the night falls once.
    for (int frame = 0; frame < 120 && !environment->IsNight(); ++frame) {
        RunFrames();
    }
    EXPECT_TRUE(environment->IsNight());
    EXPECT_EQ(std::count(turns.begin(), turns.end(), static_cast<int>(DayPhase::Night)), 1);
    environment->RemoveDayPhaseListener({&listener, &Listener::OnPhase});
    TakeWarnings();
}

} // namespace
} // namespace sitework
