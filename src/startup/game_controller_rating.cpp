// The rating prompt of the game controller: at most three times, at a calm moment of play, the player is asked to
// rate the game on its page.
#include "career/hints/scheduled_task.h"
#include "career/hints/tick_scheduler.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/system/preferences.h"
#include "missions/data/mission_manager.h"
#include "services/device/desktop.h"
#include "services/service_settings.h"
#include "startup/game_controller.h"
#include "texts/services.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Three stored values, a prompt count, a play time and a done flag, decide whether the player is
// asked again. LoadRatingState has to run before ScheduleRatingPrompt, which tests the loaded
// values and then queues one task made of RatingDue and ShowRatingPrompt. RatingDue takes that
// task out of the scheduler once no further prompt is allowed, and OpenRatingPage, reached from
// the popup, sets the done flag for good.
void GameController::LoadRatingState() {
    ratingPromptCount = Preferences::GetInt(kRatingCountKey, 0);
    ratingPlayTime = Preferences::GetFloat(kRatingPlayTimeKey, 0.0f);
    ratingDone = Preferences::GetInt(kRatingDoneKey, 0) == 1;
}

void GameController::ScheduleRatingPrompt() {
    if (ratingDone || ratingPromptCount >= kRatingPrompts) {
        return;
    }
    // Without a page to rate the game on, the player is not asked.
    if (!ServiceSettings::IsSet(ServiceSettings::kRatingAddressKey)) {
        return;
    }
    const Ref<TickScheduler> scheduler = TickScheduler::Instance();
    // A task that is still queued is left alone, so calling this twice does not add it twice.
    if (!scheduler || (ratingTask && scheduler->ContainsTask(ratingTask))) {
        return;
    }
    if (!ratingTask) {
        ratingTask = std::make_shared<ScheduledTask>([this] { return RatingDue(); }, [this] { ShowRatingPrompt(); },
                                                     ratingTickInterval, false, true);
    }
    scheduler->AddTask(ratingTask);
}

bool GameController::RatingDue() {
    const auto removeTask = [this] {
        if (const Ref<TickScheduler> scheduler = TickScheduler::Instance(); scheduler && ratingTask) {
            scheduler->RemoveTask(ratingTask);
        }
        return false;
    };
    // Tested again here because both values can change while the task is queued: ShowRatingPrompt
    // raises the count and OpenRatingPage sets the flag.
    if (ratingDone || ratingPromptCount >= kRatingPrompts) {
        return removeTask();
    }
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    // These conditions only postpone the prompt: the task stays queued and the question is put
    // again later.
    if (!profile || !GameFlags::IsInGameOnly() || MissionManager::IsMissionRunning()) {
        return false;
    }
    if (ratingPromptCount == 0) {
        return profile->GetEvoStage() > 1;
    }
    // Later prompts count from the play time of the one before. With ratingPlayTime 100 and
    // ratingMinPlayTime 50, a total of 150 is not yet enough, but 151 is.
    return profile->GetTotalPlayTime() > ratingPlayTime + static_cast<float>(ratingMinPlayTime);
}

void GameController::ShowRatingPrompt() {
    // Counted and saved before the popup opens, so a prompt that is never answered still uses up
    // one of the allowed number.
    ++ratingPromptCount;
    Preferences::SetInt(kRatingCountKey, ratingPromptCount);
    if (const GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
        ratingPlayTime = profile->GetTotalPlayTime();
    }
    Preferences::SetFloat(kRatingPlayTimeKey, ratingPlayTime);
    Preferences::Save();
    // The count already includes this prompt, so equality marks the last one.
    const TextId message = ratingPromptCount == kRatingPrompts ? text::kRatingLastText : text::kRatingText;
    PopupManager::ShowConfirm(Localization::GetText(text::kRatingTitle), Localization::GetText(message),
                              &GameController::OpenRatingPage, {}, Localization::GetText(text::kRatingYes),
                              Localization::GetText(text::kRatingNo));
}

void GameController::OpenRatingPage() {
    Preferences::SetInt(kRatingDoneKey, 1);
    Preferences::Save();
    // Asked no more in this run either, not only after the next load.
    if (const Ref<GameController> controller = Instance()) {
        controller->ratingDone = true;
    }
    Desktop::OpenAddress(ServiceSettings::Get(ServiceSettings::kRatingAddressKey));
}

} // namespace sitework
