#include "missions/results/mission_result_presenter.h"

#include "audio/core/audio_manager.h"
#include "career/perks/mission_bonus.h"
#include "career/perks/perk_modifiers.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/resources/field_table.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission_result.h"
#include "ui/popups/mission_result_data.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>

namespace sitework {

namespace {

/// Special missions offered again and again end without a fanfare.
constexpr std::int32_t kRepeatedSpecialKind = 2;

MissionResultState StateOf(MissionState state) {
    switch (state) {
    case MissionState::Completed: return MissionResultState::Completed;
    case MissionState::Aborted: return MissionResultState::Aborted;
    default: return MissionResultState::Other;
    }
}

/// None for a repeated special mission; the abort's for an aborted one; the fanfare unless the mission is quiet.
UISoundId SoundOf(const MissionResult& result, bool& stopsMusic) {
    stopsMusic = false;
    const std::shared_ptr<MissionData> definition = MissionManager::GetMissionInfo(result.missionName);
    if (definition && definition->missionKind == kRepeatedSpecialKind && !definition->oneTime) {
        return UISoundId::None;
    }
    if (result.state == MissionState::Aborted) {
        return UISoundId::MissionFailed;
    }
    if (std::ranges::find(MissionResultPresenter::kQuietMissions, result.missionName) !=
        MissionResultPresenter::kQuietMissions.end()) {
        return UISoundId::None;
    }
    stopsMusic = true;
    return UISoundId::MissionCompleted;
}

} // namespace

void MissionResultPresenter::DescribeFields(FieldTable<MissionResultPresenter>&) {}

void MissionResultPresenter::Awake() {
    resultSubscription = MissionResult::Requested().Subscribe([](const MissionResult& result) { Present(result); });
}

void MissionResultPresenter::OnDestroy() {
    resultSubscription = {};
}

MissionResultData MissionResultPresenter::MakeRecord(const MissionResult& result) {
    std::vector<StageResultRow> rows;
    rows.reserve(result.rows.size());
    for (const MissionResultRow& row : result.rows) {
        rows.push_back({row.title, static_cast<StageResultState>(row.state), row.seconds, row.money, row.experience});
    }
    MissionResultData record =
        MissionResultData::Make(result.missionName, result.title, StateOf(result.state), std::move(rows));
    const PerkModifiers& perks = PerkModifiers::Get();
    record.moneyFactor = perks.GetRewardMoneyModifier();
    record.experienceFactor = perks.GetRewardXpModifier();
    bool stopsMusic = false;
    record.sound = SoundOf(result, stopsMusic);
    // The bonus is reckoned on what the stages paid, when the player closes the popup.
    record.onClosed = [name = result.missionName, money = record.money, experience = record.experience] {
        MissionBonus::Claim(SaveSlotManager::GetCurrentGameState(), name, money, experience);
    };
    return record;
}

void MissionResultPresenter::Present(const MissionResult& result) {
    MissionResultData record = MakeRecord(result);
    if (record.sound == UISoundId::MissionCompleted) {
        if (const Ref<AudioManager> audio = AudioManager::Instance()) {
            audio->musicPlayer.StopGameMusic();
        }
    }
    PopupManager::ShowMissionPopup(std::move(record));
}

SITEWORK_COMPONENT(MissionResultPresenter);

} // namespace sitework
