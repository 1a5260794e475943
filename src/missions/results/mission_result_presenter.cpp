// Completes the result popup's record of a mission that has ended and shows it: the perks' factors, the result's sound,
// and the bonus that closing the popup pays on what the stages paid.
#include "missions/results/mission_result_presenter.h"

#include "audio/core/audio_manager.h"
#include "career/perks/mission_bonus.h"
#include "career/perks/perk_modifiers.h"
#include "career/save/save_slot_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "ui/popups/mission_result_data.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>

namespace sitework {

namespace {

/// Special missions offered again and again end without a fanfare.
constexpr std::int32_t kRepeatedSpecialKind = 2;

/// None for a repeated special mission; the abort's for an aborted one; the fanfare unless the mission is quiet.
UISoundId SoundOf(const MissionResultData& record) {
    const std::shared_ptr<MissionData> definition = MissionManager::GetMissionInfo(record.missionName);
    if (definition && definition->missionKind == kRepeatedSpecialKind && !definition->oneTime) {
        return UISoundId::None;
    }
    if (record.state == MissionResultState::Aborted) {
        return UISoundId::MissionFailed;
    }
    if (std::ranges::find(MissionResultPresenter::kQuietMissions, record.missionName) !=
        MissionResultPresenter::kQuietMissions.end()) {
        return UISoundId::None;
    }
    return UISoundId::MissionCompleted;
}

} // namespace

void MissionResultPresenter::Complete(MissionResultData& record) {
    const PerkModifiers& perks = PerkModifiers::Get();
    record.moneyFactor = perks.GetRewardMoneyModifier();
    record.experienceFactor = perks.GetRewardXpModifier();
    record.sound = SoundOf(record);
    // The bonus is reckoned on what the stages paid, when the player closes the popup.
    record.onClosed = [name = record.missionName, money = record.money, experience = record.experience] {
        MissionBonus::Claim(SaveSlotManager::GetCurrentGameState(), name, money, experience);
    };
}

void MissionResultPresenter::Show(MissionResultData record) {
    Complete(record);
    if (record.sound == UISoundId::MissionCompleted) {
        if (const Ref<AudioManager> audio = AudioManager::Instance()) {
            audio->musicPlayer.StopGameMusic();
        }
    }
    PopupManager::ShowMissionPopup(std::move(record));
}

} // namespace sitework
