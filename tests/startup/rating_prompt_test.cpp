/*
 * Takes the controller's rating prompt from its scheduling through the dialog's answer to the end
 * of its task. The tests set stage, play time and flags directly, then ask RatingDue whether a
 * prompt may come and the scheduler whether the task still exists. Prompt opens the dialog without
 * asking RatingDue, so a test can go through several prompts without waiting for play time to
 * pass.
 */
#include "career/hints/tick_scheduler.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/preferences.h"
#include "services/service_settings.h"
#include "startup/game_controller.h"
#include "support/temporary_directory.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sitework {
namespace {

/// In game on slot 1, with the controller, the tick scheduler and a page to rate the game on. The desktop's opener
/// cannot be found, so that no browser starts.
class RatingPromptTest : public test::UITest {
protected:
    RatingPromptTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        Spawn("name: Game\nchildren:\n  - {name: Controller, GameController: {}}\n  - {name: Hints, TickScheduler: "
              "{}}\n");
        RunFrames(3);
        controller = GameController::Instance();
        SaveSlotManager::Init();
        SaveSlotManager::SelectSlot(1);
        GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
        ServiceSettings::Set(ServiceSettings::kRatingAddressKey, "https://sitework.invalid/rate");
        // An unset PATH gives null, from which no std::string can be built. The value is copied
        // because the pointer may not survive the setenv below.
        if (const char* path = std::getenv("PATH")) {
            savedPath = path;
        }
        setenv("PATH", folder.Path().c_str(), 1);
    }
    // The environment belongs to the whole process, so a PATH left changed would reach the tests
    // that run after this one.
    ~RatingPromptTest() override {
        setenv("PATH", savedPath.c_str(), 1);
        GameFlags::Set(0);
    }

    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    // The controller's handle alone is not enough: the scheduler must still hold the task it
    // names.
    bool Scheduled() const {
        return controller->ratingTask && TickScheduler::Instance()->ContainsTask(controller->ratingTask);
    }
    static DialogView& Dialog() { return *PopupManager::Instance()->dialogView; }
    /// The prompt's text, and its answer.
    std::string Prompt(bool yes) {
        controller->ShowRatingPrompt();
        RunFrames(2);
        EXPECT_TRUE(Dialog().IsOpen());
        // Copied before the click, since the answer may close or change the dialog.
        const std::string text = Dialog().Current().text;
        yes ? Dialog().OnConfirmClicked() : Dialog().OnCancelClicked();
        RunSeconds(0.5);
        return text;
    }

    // Members are destroyed after the destructor's body, so PATH no longer names this folder when
    // it goes.
    test::TemporaryDirectory folder;
    Ref<GameController> controller;
    std::string savedPath;
};

TEST_F(RatingPromptTest, TheFirstPromptWaitsForTheSecondStageAndTheNextForTwoHoursMoreOfPlay) {
    Profile().SetEvoStage(1);
    controller->ScheduleRatingPrompt();
    ASSERT_TRUE(Scheduled());
    EXPECT_FALSE(controller->RatingDue()) << "stage 1";
    Profile().SetEvoStage(2);
    EXPECT_TRUE(controller->RatingDue());
    // Set replaces all flags, so InGame is given again; without it the prompt could be refused for
    // not being in game instead of for the pause.
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame) | static_cast<std::int32_t>(GameFlag::Paused));
    EXPECT_FALSE(controller->RatingDue()) << "paused";
    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));

    Profile().GetData().statistics.totalPlayTime = 1000.0f;
    EXPECT_EQ(Prompt(false), "Do you enjoy running your company? A few words on the game's page would help it a lot.");
    EXPECT_EQ(Preferences::GetInt(GameController::kRatingCountKey), 1);
    // The play time of the prompt, plus 7200 s: due only once that is passed.
    const float playSincePrompt = controller->ratingPlayTime + 7200.0f - Profile().GetSegmentTime();
    // The segment's time counts on top of the total and is therefore taken off first. With a
    // ratingPlayTime of 1003 and a segment of 3, the total becomes 8200 and the play time 8203,
    // exactly 7200 after the prompt. One second more makes it due.
    Profile().GetData().statistics.totalPlayTime = playSincePrompt;
    EXPECT_FALSE(controller->RatingDue()) << "not more than 7200 s after the last prompt";
    Profile().GetData().statistics.totalPlayTime = playSincePrompt + 1.0f;
    EXPECT_TRUE(controller->RatingDue());
    // The second of three prompts; the next one must carry the farewell text.
    Prompt(false);
    EXPECT_EQ(Prompt(false), "One last time: would you rate the game? We will not ask again.");
    EXPECT_FALSE(controller->RatingDue());
    EXPECT_FALSE(Scheduled()) << "three prompts, and the task goes";
    controller->ScheduleRatingPrompt();
    EXPECT_FALSE(Scheduled());
}

TEST_F(RatingPromptTest, AYesEndsThePromptsAtOnceAndWithoutAPageNoneIsScheduled) {
    Profile().SetEvoStage(2);
    controller->ScheduleRatingPrompt();
    // One yes does what otherwise takes three prompts: the task goes and the answer is stored.
    Prompt(true);
    EXPECT_TRUE(controller->ratingDone) << "asked no more in this run";
    EXPECT_EQ(Preferences::GetInt(GameController::kRatingDoneKey), 1);
    EXPECT_FALSE(controller->RatingDue());
    EXPECT_FALSE(Scheduled());
    TakeWarnings();

    controller->ratingDone = false;
    controller->ratingPromptCount = 0;
    ServiceSettings::Set(ServiceSettings::kRatingAddressKey, "");
    controller->ScheduleRatingPrompt();
    EXPECT_FALSE(Scheduled());
}

} // namespace
} // namespace sitework
