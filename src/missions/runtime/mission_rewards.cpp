// What a mission's end grants the company: the introduction's reward, and a completed mission's records, stages and
// achievements.
#include "missions/runtime/mission_rewards.h"

#include "career/achievements/achievement_manager.h"
#include "career/finance/ledger_category.h"
#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "engine_api/system/log.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/stages/construction_stages.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {

/// Special missions of kind 2; the last of them progresses its own achievement.
constexpr std::array<std::string_view, 4> kSpecialMissions{"special_bridge", "special_tower", "special_harbour",
                                                           "special_stadium"};

// What the developer bonus of a test build gives when the introductory mission ends.
constexpr std::int32_t kBonusMoney = 5000000;
constexpr std::int32_t kBonusExperience = 100000;
constexpr std::int32_t kBonusFinalStage = 4;
/// The location kind that the introductory mission unlocks.
constexpr std::int32_t kIntroUnlockedKind = 1;

} // namespace

void AddAchievement(AchievementId id) {
    AchievementManager::Get().AddProgress(id, 1.0f);
}

void GrantIntroReward() {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    if (AppConfig::IsDeveloperBonusEnabled()) {
        profile.AddMoney(kBonusMoney, LedgerKind::Income, LedgerCategory::GrantedReward);
        profile.AddExperience(kBonusExperience);
        for (std::int32_t stage = 1; stage <= kBonusFinalStage; ++stage) {
            profile.GetData().siteStage = stage;
        }
        if (const Ref<LocationManager> locations = LocationManager::Instance()) {
            locations->SetSiteStage(kBonusFinalStage, true);
            for (const auto* table : {&locations->GetMainLocations(), &locations->GetQuietLocations()}) {
                for (const auto& location : table->Values()) {
                    location->Unlock(false);
                }
            }
        }
        if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
            fleet->ReleaseMachine(0);
        }
        return;
    }
    const auto& thresholds = PlayerLevelConfig::Settings().GetExperienceThresholds();
    if (!thresholds.empty()) {
        profile.AddExperience(thresholds.front());
        // The first level may begin at 0 experience, and adding nothing changes no level: the company would stay
        // at level 0, and the introductory mission would start again at every load.
        if (profile.GetLevel() == 0) {
            profile.GetData().SetExperience(std::max(profile.GetData().GetExperience(), thresholds.front()));
        }
    }
    if (const Ref<Location> unlocked =
            LocationManager::Lookup(LocationManager::GetLocationNameForKind(kIntroUnlockedKind))) {
        unlocked->Unlock(true);
    }
}

/// Statistics, expansion stage, completed entries and the achievements of a completed mission.
void GrantCompletionRewards(Mission& mission) {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const MissionData& definition = *mission.data;
    if (const Ref<MissionManager> manager = MissionManager::Instance()) {
        manager->SetLastCompletedMission(definition.name);
    }
    profile.RecordMissionResult(definition.name, mission.GetTotalTime());
    for (const Ref<MissionStage>& stage : mission.stages) {
        if (stage->GetState() == MissionStageState::Completed) {
            profile.RecordStageResult(definition.name, stage->GetName(), stage->GetValue());
        } else if (IsEndedStageState(stage->GetState())) {
            profile.RecordStageFailure(definition.name, stage->GetName());
        }
    }
    if (profile.GetEvoStage() < definition.evoStageUnlocked) {
        Log::Info("the mission {} opens expansion stage {}", definition.name, definition.evoStageUnlocked);
        if (const Ref<LocationManager> locations = LocationManager::Instance()) {
            locations->SetSiteStage(definition.evoStageUnlocked, true);
        }
    }
    // Work on the company's building moves its site stage on as soon as it is done, as a load does for work done
    // before the save.
    if (const std::int32_t siteStage =
            ConstructionStages::SiteStageOfFinishedWork(profile.GetSiteStage(), profile.GetCompletedMissions());
        siteStage != profile.GetSiteStage()) {
        if (const Ref<LocationManager> locations = LocationManager::Instance()) {
            locations->SetSiteStage(siteStage, true);
        }
    }
    auto& entries = profile.GetData().completedEntries;
    for (const std::int32_t kind : definition.completionAreaKinds) {
        if (std::find(entries.begin(), entries.end(), kind) == entries.end()) {
            entries.push_back(kind);
        }
    }
    // The introduction is one of the company's missions rather than a machine's own job, and "First steps" is the
    // achievement of finishing it: it is counted for the introduction whatever its kind.
    if (mission.IsIntroMission()) {
        AddAchievement(AchievementId::FirstSteps);
    }
    if (definition.missionKind == 0) {
        AddAchievement(AchievementId::MachineJobs);
    } else if (definition.missionKind == 1 || definition.missionKind == 2) {
        AddAchievement(AchievementId::Missions);
        const auto special = std::find(kSpecialMissions.begin(), kSpecialMissions.end(), definition.name);
        if (definition.missionKind == 2 && special != kSpecialMissions.end()) {
            PlayerStatistics& statistics = profile.GetStatistics();
            const auto& recorded = statistics.completedMissionNames;
            const bool isNew = std::find(recorded.begin(), recorded.end(), definition.name) == recorded.end();
            statistics.AddCompletedMissionName(definition.name);
            if (isNew) {
                AddAchievement(special == kSpecialMissions.end() - 1 ? AchievementId::LastSpecialMission
                                                                     : AchievementId::SpecialMission);
            }
        }
    }
}

} // namespace sitework
