// The expansion and site stages of the construction site: the stage areas, the two stage changes and the placement
// check by stage.
#include "locations/stages/construction_stages.h"

#include "audio/core/audio_manager.h"
#include "career/achievements/achievement.h"
#include "career/achievements/achievement_manager.h"
#include "career/notifications/reward_notices.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/box_probe_queries.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "machines/core/i_gate_marker.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/locations.h"
#include "ui/popups/popup_manager.h"
#include "world/environment/environment_controller.h"

#include <algorithm>
#include <string_view>

namespace sitework {

namespace {

constexpr std::int32_t kStageUnlockSound = 35;
/// Seconds of an expansion stage's celebration: the rockets and the held midnight.
constexpr float kCelebrationSeconds = 18.5f;
constexpr int kSpotQuery = BoxProbeQueries::kFootprintFlag | BoxProbeQueries::kRemoveTrafficFlag;

/// The site stages' steps: the job site on the company's building plot that shows a step's finished work, the name
/// of that work, which picks the site's result scenery, and the title of the message that the step's end shows (the
/// stage reached is named after the work still to do, which would read as if it were done).
struct SiteStep {
    std::string_view jobSite;
    std::string_view resultName;
    TextId doneTitle;
};
constexpr std::array<SiteStep, ConstructionStages::kSiteStepCount> kSiteSteps{{
    {"BuildingFoundations", "building_foundations", text::kFoundationsDone},
    {"BuildingShell", "building_shell", text::kShellDone},
    {"BuildingRoof", "building_roof", text::kRoofDone},
}};

GameState& Profile() {
    return SaveSlotManager::GetCurrentGameState();
}

void RaiseEvoStage(Ref<LocationManager> manager, std::int32_t stage) {
    EventChannelRegistry::EvoStageChanged.Raise(manager, EvoStageChangedArgs(stage));
}

void AdvanceExpansionAchievement(std::int32_t stage) {
    Achievement* achievement = AchievementManager::Get().Find(AchievementId::Stages);
    if (!achievement || stage < 2 || stage > 4) {
        return;
    }
    // Stage 3 or 4 reached by a jump marks the tiers passed over as reached, without their reward.
    const std::int32_t skipped = stage - 2;
    if (skipped > 0 && achievement->GetTier() <= skipped) {
        achievement->SetTierReached(skipped, true);
    }
    AchievementManager::Get().AddProgress(AchievementId::Stages, 1.0f);
}

} // namespace

std::int32_t ConstructionStages::SiteStageOfFinishedWork(std::int32_t stored,
                                                         const std::vector<std::string>& completedJobs) {
    std::int32_t stage = stored;
    for (int step = 1; step <= kSiteStepCount; ++step) {
        const std::string_view result = kSiteSteps[static_cast<std::size_t>(step - 1)].resultName;
        if (stage == step && std::find(completedJobs.begin(), completedJobs.end(), result) != completedJobs.end()) {
            stage = step + 1;
            Log::Info("the finished {} moves the site on to stage {}", result, stage);
        }
    }
    return stage;
}

std::int32_t ConstructionStages::GetStageIdAt(const Vector3& position) const {
    for (const QvEvoBounds& area : manager.stageAreas) {
        if (area.Contains(position.x, position.z)) {
            return area.stageId;
        }
    }
    return 0;
}

bool ConstructionStages::CanPlaceMachineAt(Machine& machine, const PoseValue& pose, bool withCoupling) const {
    Vector3 size;
    Vector3 centre;
    machine.GetLocalBounds(withCoupling, false, size, centre);
    ProbeBox box{kSpotQuery | BoxProbeQueries::kOffsetGivenFlag, 0, pose.position, pose.rotation, size, centre};
    machine.PrepareSpotProbe(box, withCoupling);
    if (BoxProbeQueries::IsBlockedStanding(box)) {
        return false;
    }
    return Profile().GetEvoStage() >= GetStageIdAt(pose.position);
}

PoseValue ConstructionStages::FindMachinePoseAtStageLocation(Machine& machine, bool fallback, bool withCoupling) const {
    const Location* location = manager.Find(LocationManager::GetLocationNameForKind(manager.GetStageIdAtOwnPosition()));
    return location ? location->FindFreeMachinePose(machine, fallback, withCoupling) : Location::kNoPose;
}

void ConstructionStages::SetEvoStage(std::int32_t stage) {
    const Ref<LocationManager> self = &manager;
    const bool isNext = stage == Profile().GetEvoStage() + 1;
    const std::string name = LocationManager::GetLocationNameForKind(stage);
    bool sequenceStarted = false;
    if (isNext && GameFlags::IsInGame()) {
        Location* location = manager.Find(name);
        if (!location) {
            Log::Error("the yard {} of expansion stage {} is not registered: the stage stays", name, stage);
            return;
        }
        if (const Ref<IGateMarker> marker = location->GetGateMarker()) {
            // The plot's fanfare over silence: the game's track stops, and the next one follows after its pause.
            if (const Ref<AudioManager> audio = AudioManager::Instance()) {
                audio->PlayUISound(kStageUnlockSound);
                audio->musicPlayer.StopGameMusic();
            }
            // The plot's notice names what opened while the camera flies over it; the gate itself says nothing.
            RewardNotices::ShowRewardPopup(*location);
            marker->SetTextKey({});
            marker->Activate({&manager, [self, stage] { RaiseEvoStage(self, stage); }});
            sequenceStarted = true;
        }
        // Rockets over the opened stage, where its camera shot looks, while the night falls fast and holds.
        if (stage < 0 || static_cast<std::size_t>(stage) >= manager.stageRevealPoints.size()) {
            Log::Error("expansion stage {} has no reveal point", stage);
        } else if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
            environment->PlayStageCelebration(manager.stageRevealPoints[static_cast<std::size_t>(stage)],
                                              kCelebrationSeconds);
        }
    }
    Profile().SetEvoStage(stage);
    if (!sequenceStarted) {
        RaiseEvoStage(self, stage);
    }
    Location* location = manager.Find(name);
    if (!location) {
        Log::Error("the yard {} of expansion stage {} is not registered", name, stage);
        return;
    }
    location->Unlock(isNext);
    AdvanceExpansionAchievement(stage);
}

void ConstructionStages::SetSiteStage(std::int32_t stage, bool store) {
    for (int step = 1; step <= LocationManager::kSiteStepCount; ++step) {
        Ref<GameObject>& scenery = siteStageObjects[static_cast<std::size_t>(step - 1)];
        if (stage > step) {
            if (scenery) {
                Destroy(scenery);
                scenery = {};
            }
            // The step's finished work stands on its job site from now on.
            const SiteStep& finished = kSiteSteps[static_cast<std::size_t>(step - 1)];
            if (const Ref<JobSite> site = JobSiteRegistry::FindSite(finished.jobSite, true)) {
                if (site->resultName != finished.resultName) {
                    site->resultName = finished.resultName;
                }
                if (site->state != JobSiteState::Active && site->state != JobSiteState::Completed) {
                    site->SetState(JobSiteState::Completed, false);
                }
            } else {
                Log::Warning("the job site {} of site step {} is missing", finished.jobSite, step);
            }
            continue;
        }
        if (!scenery) {
            if (const Ref<GameObject> prefab =
                    Resources::LoadPrefab(manager.siteStagePrefabPaths[static_cast<std::size_t>(step - 1)])) {
                scenery = Instantiate(prefab);
                scenery->GetTransform().SetParent(&manager.GetTransform(), false);
            }
        }
    }
    Log::Info("site stage {}", stage);
    // The message sends the player to the plot that the new stage opens, to expand there: a company that has
    // already expanded to it (the developer menu's stages move both at once) is told nothing, as its plot's menu
    // offers no expansion any more.
    if (stage == Profile().GetSiteStage() + 1 && stage > 1 && stage <= kSiteStepCount + 1 &&
        Profile().GetEvoStage() < stage) {
        // It names the plot, which a player would otherwise have to hunt for over the whole town.
        const Location* plot = manager.Find(LocationManager::GetLocationNameForKind(stage));
        const std::string plotName =
            plot ? plot->GetDisplayName() : LocalizationManager::GetTextForEnum(LocationKind::StageYard);
        PopupManager::ShowMessage(Localization::GetText(kSiteSteps[static_cast<std::size_t>(stage - 2)].doneTitle),
                                  Localization::Format(text::kSiteStageReached, plotName));
    }
    if (store) {
        Profile().SetSiteStage(stage);
    }
    EventChannelRegistry::SiteStageChanged.Raise(&manager, SiteStageChangedArgs(stage));
}

void ConstructionStages::UpdateStageAreaEvents() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const int machineType = fleet ? fleet->GetCurrentMachineTypeId() : 0;
    for (QvEvoBounds& area : manager.stageAreas) {
        const bool inside = area.Contains(manager.currentMachinePosition.x, manager.currentMachinePosition.z);
        if (inside != area.isInside) {
            EventChannelRegistry::SiteAreaChanged.Raise(
                &manager, SiteAreaChangedArgs(area.stageId, inside, machineType, machineType));
            area.isInside = inside;
        }
    }
}

} // namespace sitework
