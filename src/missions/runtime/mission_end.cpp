// The end of a mission and the clearing of its area: the part of the mission that runs when it leaves play.
#include "career/achievements/achievement_manager.h"
#include "career/finance/ledger_category.h"
#include "career/profile/game_state.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_instance.h"
#include "data/config/app_config.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/system/log.h"
#include "foundation/physics/box_probe_queries.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/stages/construction_stages.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/objectives/mission_objective.h"
#include "missions/results/mission_result_presenter.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "missions/zones/mission_machine_slot.h"
#include "services/analytics/analytics_events.h"
#include "ui/popups/mission_result_data.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace sitework {

namespace {

/// The objective types whose presence in a completed stage progresses an achievement, in the order progressed.
constexpr std::array<std::pair<std::string_view, AchievementId>, 5> kTypeAchievements{{
    {"GroundDigObjective", AchievementId::DigJobs},
    {"GroundFillObjective", AchievementId::FillJobs},
    {"GroundFlattenObjective", AchievementId::FlattenJobs},
    {"HookLoadObjective", AchievementId::LiftJobs},
    {"DeliverCargoObjective", AchievementId::Deliveries},
}};

/// Special missions of kind 2; the last of them progresses its own achievement.
constexpr std::array<std::string_view, 4> kSpecialMissions{"special_bridge", "special_tower", "special_harbour",
                                                           "special_stadium"};

// Analytics outcomes of a finished mission.
constexpr int kOutcomeAborted = 0;
constexpr int kOutcomeAllCompleted = 1;
constexpr int kOutcomePartly = 3;

// What the developer bonus of a test build gives when the introductory mission ends.
constexpr std::int32_t kBonusMoney = 5000000;
constexpr std::int32_t kBonusExperience = 100000;
constexpr std::int32_t kBonusFinalStage = 4;
/// The location kind that the introductory mission unlocks.
constexpr std::int32_t kIntroUnlockedKind = 1;

/// Flags of a machine moved out of the way: a free spot found near the position.
constexpr int kMoveNearFlags = 6;
/// Metres above the area's base within which a probe finds machines.
constexpr float kProbeRaise = 2.0f;

void AddAchievement(AchievementId id) {
    AchievementManager::Get().AddProgress(id, 1.0f);
}

std::string_view TypeNameOf(const MissionObjective& objective) {
    const ComponentType* type = objective.Type();
    return type ? type->name : std::string_view();
}

/// A copy of the mission's rows, name and end for the result popup, which outlives the mission.
MissionResultData MakeResult(Mission& mission) {
    std::vector<StageResultRow> rows;
    for (const Ref<MissionStage>& stage : mission.stages) {
        StageResultRow row;
        row.title = stage->data->GetTitle();
        row.state = static_cast<StageResultState>(stage->GetState());
        row.elapsed = stage->GetValue();
        // What the stage paid at its end: nothing when the abort ended it, and no experience in the introduction.
        if (!stage->EndedUnpaid()) {
            row.money = stage->GetEarnedMoney();
            row.experience = mission.IsIntroMission() ? 0 : stage->GetEarnedXp();
        }
        rows.push_back(std::move(row));
    }
    const MissionResultState state = mission.GetState() == MissionState::Completed ? MissionResultState::Completed
                                     : mission.GetState() == MissionState::Aborted ? MissionResultState::Aborted
                                                                                   : MissionResultState::Other;
    return MissionResultData::Make(mission.data->name, mission.data->GetTitle(), state, std::move(rows));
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
    if (definition.missionKind == 0) {
        AddAchievement(AchievementId::MachineJobs);
        if (mission.IsIntroMission()) {
            AddAchievement(AchievementId::FirstSteps);
        }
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
} // namespace

Routine Mission::CreateEndRoutine(EndKind kind, bool quiet) {
    for (const Ref<MissionStage>& stage : std::vector(stages)) {
        if (stage) {
            co_await stage->CreateMissionEndRoutine(kind);
        }
    }
    if (!quiet) {
        SetState(kind == EndKind::MissionAborted ? MissionState::Aborted : MissionState::Completed);
        if (area) {
            const Vector3 position = area->position;
            ClearArea(true, true, position);
            area = nullptr;
        }
        if (const Ref<JobSite> site = jobSite) {
            // The site's ground is not kept: neither the picture taken at the stage's start nor the player's work.
            // Ground the site borrowed from the world is the world's, and keeps its file.
            GroundTileTable& table = GroundTileManager::Table();
            for (const IntPoint& key : site->GetTileKeys()) {
                table.DeleteTileBackup(key.x, key.y);
                if (site->IsBorrowedTile(key)) {
                    continue;
                }
                table.DeleteTileFile(key.x, key.y);
            }
            const bool completed = kind == EndKind::MissionCompleted;
            site->resultName = completed && data ? data->name : std::string();
            site->SetState(completed ? JobSiteState::Completed : JobSiteState::Free, false);
            jobSite = nullptr;
        }
        siteName.clear();
    }

    const float totalTime = GetTotalTime();
    if (kind == EndKind::MissionCompleted) {
        AddAchievement(AchievementId::Missions);
        int outcome = kOutcomeAllCompleted;
        std::set<std::string_view> seenTypes;
        for (const Ref<MissionStage>& stage : stages) {
            const MissionStageState stageState = stage->GetState();
            if (stageState == MissionStageState::Failed || stageState == MissionStageState::PartlyCompleted) {
                outcome = kOutcomePartly;
                break;
            }
            if (stageState == MissionStageState::Completed) {
                for (const Ref<MissionObjective>& objective : stage->GetListedRequiredObjectives()) {
                    seenTypes.insert(TypeNameOf(*objective));
                }
            }
        }
        for (const auto& [typeName, achievement] : kTypeAchievements) {
            if (seenTypes.contains(typeName)) {
                AddAchievement(achievement);
            }
        }
        AnalyticsEvents::MissionEventPairValue(data->name, outcome, totalTime);
    } else if (!quiet) {
        AnalyticsEvents::MissionEventPairValue(data->name, kOutcomeAborted, totalTime);
    }

    if (!quiet) {
        if (IsIntroMission()) {
            MissionManager::SetIntroMissionActive(false);
            GrantIntroReward();
        }
        PopupManager::CloseNotice();
        MissionResultPresenter::Show(MakeResult(*this));
        if (kind == EndKind::MissionAborted) {
            if (data->missionKind == 0) {
                AddAchievement(AchievementId::CalledOff);
            }
            SaveSlotManager::GetCurrentGameState().RecordMissionFailure(data->name);
        } else {
            GrantCompletionRewards(*this);
        }
    }

    MissionManager::ForgetMission(*this);
    RemoveMissionCargo();
    updatesSuspended = false;
    const Ref<MissionManager> manager = MissionManager::Instance();
    if (!manager || !manager->keepFinishedMission) {
        Destroy(&GetGameObject());
    }
    if (!quiet) {
        MissionManager::RequestAutosave();
        MissionManager::RefreshOffers();
    }
}

void Mission::ClearArea(bool removeOwnCargo, bool removeLooseCargo, const Vector3& position) {
    if (!area) {
        Log::Error(*this, "the mission {} has no area to clear", data->name);
        return;
    }
    if (zoneEnabled && zone) {
        zone->ReleaseHeldMachine();
    }
    for (const Ref<MachineRecord>& record : std::vector(area->GetMachinesInside())) {
        if (!record || !record->IsInWorld() || !record->machine || record->machine->IsParked()) {
            continue;
        }
        record->machine->MoveNear(kMoveNearFlags, position);
    }
    ProbeBox box;
    box.position = GetTransform().Position();
    box.rotation = GetTransform().Rotation();
    box.size = Vector3(static_cast<float>(data->areaWidth), kProbeRaise, static_cast<float>(data->areaDepth));
    for (const Ref<Transform>& hit : BoxProbeQueries::CollectHitsStanding<Transform>(box, 0.0f)) {
        const Ref<Machine> machine = hit ? hit->GetComponentInParent<Machine>() : nullptr;
        if (machine && !machine->IsParked()) {
            machine->MoveNear(kMoveNearFlags, position);
        }
    }
    const Ref<CargoManager> cargo = CargoManager::Instance();
    if (!cargo) {
        return;
    }
    for (const Ref<ILocatedCargo>& entry : std::vector(area->GetCargoInside())) {
        auto* piece = dynamic_cast<CargoInstance*>(entry.Get());
        if (!piece) {
            continue;
        }
        const CargoRecord& record = piece->record;
        if (!record.missionBound || record.missionTag.empty()) {
            if (!piece->IsLoose()) {
                continue;
            }
            if (removeLooseCargo) {
                cargo->DestroyPiece(piece->GetId());
                continue;
            }
            const CargoSlot slot = area->GetFreePose(piece->GetName());
            if (slot.position != Vector3::Zero()) {
                piece->SetPose(true, slot.position, slot.rotation);
            } else {
                cargo->DestroyPiece(piece->GetId());
            }
        } else if (record.missionTag == data->name) {
            if (removeOwnCargo) {
                Log::Info("the mission {} takes its cargo {} away", data->name, piece->GetName());
                cargo->DestroyPiece(piece->GetId());
            }
        } else if (piece->IsLoose()) {
            Log::Info("cargo {} of another mission is moved out of {}", piece->GetName(), data->name);
            const Ref<Location> target =
                LocationManager::Lookup(LocationManager::GetLocationNameForKind(GetLocationKind()));
            const CargoSlot slot = target ? target->GetFreePose(piece->GetName()) : CargoSlot{};
            if (slot.position != Vector3::Zero()) {
                piece->SetPose(true, slot.position, slot.rotation);
            } else {
                Log::Error(*this, "no free place is left for cargo {} of another mission", piece->GetName());
            }
        }
    }
}

} // namespace sitework
