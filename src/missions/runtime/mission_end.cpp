// The end of a mission and the clearing of its area: the part of the mission that runs when it leaves play.
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_instance.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/physics/box_probe_queries.h"
#include "ground/tiles/ground_tile_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/objectives/mission_objective.h"
#include "missions/results/mission_result_presenter.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_rewards.h"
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

// Analytics outcomes of a finished mission.
constexpr int kOutcomeAborted = 0;
constexpr int kOutcomeAllCompleted = 1;
constexpr int kOutcomePartly = 3;

/// Flags of a machine moved out of the way: a free spot found near the position.
constexpr int kMoveNearFlags = 6;
/// Metres above the area's base within which a probe finds machines.
constexpr float kProbeRaise = 2.0f;

// An objective without a type gives an empty name, which matches no entry of the achievement
// table.
std::string_view TypeNameOf(const MissionObjective& objective) {
    const ComponentType* type = objective.Type();
    return type ? type->name : std::string_view();
}

/// A copy of the mission's rows, name and end for the result popup, which outlives the mission.
MissionResultData MakeResult(Mission& mission) {
    // The rows follow play order and take in every stage, including those that were not selected.
    // Each value is copied out, so the mission may be destroyed while the popup is open.
    std::vector<StageResultRow> rows;
    for (const Ref<MissionStage>& stage : mission.stages) {
        StageResultRow row;
        row.title = stage->data->GetTitle();
        // The cast carries the number over unchanged, so the stage states and the popup's states
        // must keep the same values. A state added to one enum has to be added to the other.
        row.state = static_cast<StageResultState>(stage->GetState());
        row.elapsed = stage->GetValue();
        // What the stage paid at its end: nothing when the abort ended it, and no experience in the introduction.
        if (!stage->EndedUnpaid()) {
            row.money = stage->GetEarnedMoney();
            row.experience = mission.IsIntroMission() ? 0 : stage->GetEarnedXp();
        }
        rows.push_back(std::move(row));
    }
    // This reads the mission's state, so the end routine has to set Completed or Aborted before
    // the result is made; any other state is shown as Other.
    const MissionResultState state = mission.GetState() == MissionState::Completed ? MissionResultState::Completed
                                     : mission.GetState() == MissionState::Aborted ? MissionResultState::Aborted
                                                                                   : MissionResultState::Other;
    return MissionResultData::Make(mission.data->name, mission.data->GetTitle(), state, std::move(rows));
}

} // namespace

// The order matters: the stages end first, then the state is set, the area and the site are given
// up, the player is told, and only then is the mission forgotten and destroyed. A quiet end leaves
// out the state change, the clearing of the area, the release of the site, the popup and the
// autosave, but still removes the mission and its cargo.
Routine Mission::CreateEndRoutine(EndKind kind, bool quiet) {
    // The loop runs over a copy of the list because it waits inside: a change to the mission's
    // stages during a wait would otherwise break the iteration.
    for (const Ref<MissionStage>& stage : std::vector(stages)) {
        if (stage) {
            co_await stage->CreateMissionEndRoutine(kind);
        }
    }
    if (!quiet) {
        SetState(kind == EndKind::MissionAborted ? MissionState::Aborted : MissionState::Completed);
        if (area) {
            const Vector3 position = area->position;
            // The area is cleared while the mission still holds it, as ClearArea refuses to work
            // without one. Both flags are set, so the job's own cargo and loose cargo of no job
            // are destroyed.
            ClearArea(true, true, position);
            area = nullptr;
        }
        LeaveJobSite(kind);
        siteName.clear();
    }

    const float totalTime = GetTotalTime();
    if (kind == EndKind::MissionCompleted) {
        // The achievements are counted here as well as the outcome, so this call has to stay even
        // if the analytics event is dropped.
        const int outcome = AwardCompletion();
        AnalyticsEvents::MissionEventPairValue(data->name, outcome, totalTime);
    } else if (!quiet) {
        AnalyticsEvents::MissionEventPairValue(data->name, kOutcomeAborted, totalTime);
    }
    if (!quiet) {
        TellPlayerOfEnd(kind);
    }

    if (IsTutorialMission()) {
        MissionManager::SetTutorialRunning(false);
    }
    // The manager lets go of the mission before its object is destroyed, so that it keeps no
    // reference to a mission that has ended.
    MissionManager::ForgetMission(*this);
    RemoveMissionCargo();
    updatesSuspended = false;
    const Ref<MissionManager> manager = MissionManager::Instance();
    // The object is destroyed unless a manager exists and asks for finished missions to be kept.
    // Without a manager it is always destroyed.
    if (!manager || !manager->keepFinishedMission) {
        Destroy(&GetGameObject());
    }
    if (!quiet) {
        // The autosave is requested after the rewards or the failure have been recorded and the
        // mission has been forgotten, so the save can reflect the finished job.
        MissionManager::RequestAutosave();
        MissionManager::RefreshOffers();
    }
}

// A mission without a job site returns at once. For the others, the site's tile files are deleted,
// the outcome is stored on the site, and the mission's link to it is cut last.
void Mission::LeaveJobSite(EndKind kind) {
    const Ref<JobSite> site = jobSite;
    if (!site) {
        return;
    }
    // The site's ground is not kept: neither the picture taken at the stage's start nor the player's work. Ground the
    // site borrowed from the world is the world's, and keeps its file.
    GroundTileTable& table = GroundTileManager::Table();
    for (const IntPoint& key : site->GetTileKeys()) {
        // The backup goes for every tile, borrowed or not. Only the tile's own file depends on who
        // owns the ground.
        table.DeleteTileBackup(key.x, key.y);
        if (site->IsBorrowedTile(key)) {
            continue;
        }
        table.DeleteTileFile(key.x, key.y);
    }
    const bool completed = kind == EndKind::MissionCompleted;
    // The result name is set before the state, so whatever reacts to the state change finds the
    // right name. After an abort the name is emptied and the site becomes free for another job.
    site->resultName = completed && data ? data->name : std::string();
    site->SetState(completed ? JobSiteState::Completed : JobSiteState::Free, false);
    jobSite = nullptr;
}

// Besides the general mission count, each objective type in the table progresses its achievement
// at most once per mission, because the types are gathered in a set. Three dig objectives in two
// completed stages add one step to DigJobs.
int Mission::AwardCompletion() {
    AddAchievement(AchievementId::Missions);
    int outcome = kOutcomeAllCompleted;
    std::set<std::string_view> seenTypes;
    for (const Ref<MissionStage>& stage : stages) {
        const MissionStageState stageState = stage->GetState();
        // The first failed or partly completed stage settles the outcome and ends the walk. Types
        // gathered from completed stages before it still count below.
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
    return outcome;
}

// Runs after the state has been set and before the mission is destroyed, since both the popup's
// record and the rewards read from the mission.
void Mission::TellPlayerOfEnd(EndKind kind) {
    if (IsIntroMission()) {
        MissionManager::SetIntroMissionActive(false);
        GrantIntroReward();
    }
    PopupManager::CloseNotice();
    MissionResultPresenter::Show(MakeResult(*this));
    if (kind == EndKind::MissionAborted) {
        // Only missions of kind 0 count towards the called-off achievement, but the failure is put
        // on the career's record for every kind.
        if (data->missionKind == 0) {
            AddAchievement(AchievementId::CalledOff);
        }
        SaveSlotManager::GetCurrentGameState().RecordMissionFailure(data->name);
    } else {
        GrantCompletionRewards(*this);
    }
}

void Mission::ClearArea(bool removeOwnCargo, bool removeLooseCargo, const Vector3& position) {
    if (!area) {
        Log::Error(*this, "the mission {} has no area to clear", data->name);
        return;
    }
    // The slot gives up the machine it holds before machines are moved, so that the machine is no
    // longer tied to the slot when MoveMachinesOut reaches it.
    if (zoneEnabled && zone) {
        zone->ReleaseHeldMachine();
    }
    MoveMachinesOut(position);
    if (const Ref<CargoManager> cargo = CargoManager::Instance()) {
        TidyCargo(*cargo, removeOwnCargo, removeLooseCargo);
    }
}

// Works in two passes: first the machines the location lists as inside, then those a physical
// probe finds standing on the mission's ground. The second catches machines that the list does not
// hold. Parked machines stay where they are in both.
void Mission::MoveMachinesOut(const Vector3& position) {
    // The list is copied because moving a machine out can change the location's own list during
    // the loop.
    for (const Ref<MachineRecord>& record : std::vector(area->GetMachinesInside())) {
        if (!record || !record->IsInWorld() || !record->machine || record->machine->IsParked()) {
            continue;
        }
        record->machine->MoveNear(kMoveNearFlags, position);
    }
    // The box follows the mission's own position and rotation and takes its width and depth from
    // the definition, so its extent is independent of the location's bounds.
    ProbeBox box;
    box.position = GetTransform().Position();
    box.rotation = GetTransform().Rotation();
    box.size = Vector3(static_cast<float>(data->areaWidth), kProbeRaise, static_cast<float>(data->areaDepth));
    for (const Ref<Transform>& hit : BoxProbeQueries::CollectHitsStanding<Transform>(box, 0.0f)) {
        // A hit may be any part of a machine, so the machine is looked up among its parents. Hits
        // that belong to no machine are passed over.
        const Ref<Machine> machine = hit ? hit->GetComponentInParent<Machine>() : nullptr;
        if (machine && !machine->IsParked()) {
            machine->MoveNear(kMoveNearFlags, position);
        }
    }
}

// Sorts each piece by owner: cargo of no job, cargo of this job, and cargo of another job. Fixed
// pieces of the first and last group are never touched, while the job's own cargo goes even when
// it is not loose. Entries that are not cargo instances are ignored.
void Mission::TidyCargo(CargoManager& cargo, bool removeOwnCargo, bool removeLooseCargo) {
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
                cargo.DestroyPiece(piece->GetId());
                continue;
            }
            const CargoSlot slot = area->GetFreePose(piece->GetName());
            // A position of exactly zero means that no free place was found. Here the piece is
            // then destroyed, whereas cargo of another job stays where it is and an error is
            // logged.
            if (slot.position != Vector3::Zero()) {
                piece->SetPose(true, slot.position, slot.rotation);
            } else {
                cargo.DestroyPiece(piece->GetId());
            }
        } else if (record.missionTag == data->name) {
            if (removeOwnCargo) {
                Log::Info("the mission {} takes its cargo {} away", data->name, piece->GetName());
                cargo.DestroyPiece(piece->GetId());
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
