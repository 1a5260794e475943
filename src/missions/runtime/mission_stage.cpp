// One stage of a mission: it begins its objective trees, polls them every frame, decides when the stage is over and
// with which outcome, pays money and experience for what each objective completed, loads the stage's scenery, and can
// be ended at once, restarted, saved and restored.
#include "missions/runtime/mission_stage.h"

#include "audio/core/audio_manager.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/ledger_category.h"
#include "career/notifications/reward_notices.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/pose_util.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_data.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/core/location.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/data/record_field_codec.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "missions/zones/mission_machine_slot.h"
#include "services/analytics/analytics_events.h"
#include "services/game_services/game_services_manager.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {
// Analytics outcomes of a stage.
constexpr int kStageOutcomeCompleted = 1;
// Sent by ReportEnded when the stage was cut short through EndNow, whatever state SetEndState
// chose for it.
constexpr int kStageOutcomeEndedNow = 2;
constexpr int kStageOutcomePartly = 3;
/// Below this a stage given up counts as failed rather than partly completed.
constexpr float kProgressThreshold = 0.01f;
/// Seconds the reward toast of a stage stays.

bool Pays(EndKind kind) {
    // An aborted mission and a restarted stage pay nothing. A restart runs the same objectives
    // again, so paying there would reward the same work twice.
    return kind == EndKind::StageEndedNow || kind == EndKind::AllRequiredOver;
}

// Asks for the current game state at each call rather than keeping a reference, so a payment goes
// to the profile that is current at that moment.
GameState& Profile() {
    return SaveSlotManager::GetCurrentGameState();
}
} // namespace

// The stage starts with a record of its own, because MakeState, PrepareData and Restart read
// through data without a null check.
MissionStage::MissionStage() : data(std::make_shared<MissionStageData>()) {}

// Only what is set in the prefab is listed. The run state, the timer and the collected lists are
// left out, since Begin and CreateRestoreRoutine set them up.
void MissionStage::DescribeFields(FieldTable<MissionStage>& fields) {
    fields.Inherit<MissionNode>();
    fields.Add("data", &MissionStage::data);
    fields.Add("weight", &MissionStage::weight);
    fields.Add("musicCategory", &MissionStage::musicCategory);
    fields.Add("spawnPoints", &MissionStage::spawnPoints);
    fields.Add("topObjectives", &MissionStage::topObjectives);
}
SITEWORK_COMPONENT(MissionStage);

std::string MissionStage::GetName() {
    return data ? data->name : std::string();
}

// The new state is stored before the event goes out, so a listener that asks GetState already sees
// it. Setting the same state again raises nothing. Reset and CreateRestoreRoutine write the field
// directly and so raise no event.
void MissionStage::SetState(MissionStageState newState) {
    const MissionStageState previous = state;
    state = newState;
    if (previous != newState) {
        EventChannelRegistry::StageStateChanged.Raise(this,
                                                      {this, static_cast<int>(previous), static_cast<int>(newState)});
    }
}

// Starts the stage for the first time or again after a restart. The mission must not be null, as
// it is used without a check. The lists are collected and the spawn poses resolved before any
// objective activates, so the objectives start on a stage that is already set up.
void MissionStage::Begin(Ref<Mission> mission, bool restart) {
    SetOwner(mission);
    if (const Ref<IMissionProgressView> view = MissionInterface::GetProgressView()) {
        view->SetMissionProgress(mission->GetProgress(), 0);
    }
    value = 0;
    endedUnpaid = false;
    // Noted before the objectives activate, so that Reset can give the mission back the machine it
    // had when the stage began.
    savedMissionMachineId = mission->missionMachineId;
    SetState(MissionStageState::Running);
    CollectObjectives();
    ResolveSpawnPoints();
    if (const Ref<Location> area = mission->GetArea()) {
        area->AddSpawnPoses(spawnPoints);
    }
    // On a restart the earlier picture is kept. Taking a new one here would overwrite the ground
    // that the restart is meant to return to.
    if (!restart) {
        // The site's ground as the stage begins, so that a restart can bring it back.
        GroundTileTable& tiles = GroundTileManager::Table();
        for (const GroundTile* tile : mission->GetSiteTiles()) {
            if (tile) {
                tiles.SaveTileByKey(GroundTileTable::MakeTileKey(tile->tileX, tile->tileZ), true);
            }
        }
    }
    if (mission->zoneEnabled && mission->zone) {
        mission->zone->SetStageActive(stageIndex, true);
    }
    // The loop runs over a copy, so a change to topObjectives during an activation cannot
    // invalidate the iteration.
    for (const Ref<MissionObjective>& objective : std::vector(topObjectives)) {
        objective->SetParent(this);
        objective->Activate(this, nullptr);
    }
    // A restart is reported by Restart itself, with the time spent so far, and is not counted here
    // as a new start.
    if (!restart) {
        AnalyticsEvents::MissionPathEvent(mission->data->name, std::to_string(stageIndex), GetName());
    }
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->musicPlayer.SetMissionMusicId(musicCategory);
    }
}

// Ticks the top objectives and starts the end routine once no required one is open. Optional
// objectives are ticked too but never hold the stage open, so a stage with only optional
// objectives, or none, ends at its first poll.
void MissionStage::Poll() {
    const bool paused = GameFlags::IsPaused();
    if (state != MissionStageState::Running) {
        return;
    }
    value += Time::DeltaTime();
    int open = 0;
    for (const Ref<MissionObjective>& objective : std::vector(topObjectives)) {
        if (!objective) {
            continue;
        }
        const ObjectiveRunState objectiveState = objective->GetState();
        // During a pause two sorts of objective still tick: those that ask for it, and those
        // already in Ending, so that an end under way is not held up by the pause.
        if (objectiveState != ObjectiveRunState::Done &&
            (!paused || objective->RunsWhilePaused() || objectiveState == ObjectiveRunState::Ending)) {
            objective->Tick();
        }
        // The state is read again because Tick may have changed it: an objective that finishes in
        // this frame no longer counts as open. One that is still Ending does count, so the stage
        // waits for it.
        const ObjectiveRunState after = objective->GetState();
        if (!objective->IsOptional() && after != ObjectiveRunState::Done && after != ObjectiveRunState::Closed) {
            ++open;
        }
    }
    // The flag is set before the routine starts and cleared at its end. It keeps a later poll or
    // EndNow from starting a second end, which would pay twice.
    if (open == 0 && !ending) {
        ending = true;
        StartCoroutine(CreateEndRoutine(EndKind::AllRequiredOver, false));
    }
}

// Rebuilds the flat lists from the objective trees, and can be called again at any time because it
// clears them first. Take one required listed objective, one required unlisted and one optional
// listed, the first two counting toward progress: allObjectives gets 3, listedObjectives 2,
// listedRequiredObjectives 1, and progressCount becomes 2.
void MissionStage::CollectObjectives() {
    allObjectives.clear();
    listedObjectives.clear();
    listedRequiredObjectives.clear();
    progressCount = 0;
    for (const Ref<MissionObjective>& objective : topObjectives) {
        objective->CollectInto(allObjectives, true);
    }
    for (const Ref<MissionObjective>& objective : allObjectives) {
        // `CollectInto` already keeps each objective once, so the listed lists need no check of their own.
        if (objective->IsListed()) {
            listedObjectives.push_back(objective);
            if (!objective->IsOptional()) {
                listedRequiredObjectives.push_back(objective);
            }
        }
        if (objective->IsOptional()) {
            continue;
        }
        if (objective->CountsTowardProgress()) {
            ++progressCount;
        }
    }
}

// Collects on first use, so it also works on a stage that has not begun. The reference is to the
// stage's own list, which the next CollectObjectives refills.
const std::vector<Ref<MissionObjective>>& MissionStage::GetListedRequiredObjectives() {
    if (allObjectives.empty()) {
        CollectObjectives();
    }
    return listedRequiredObjectives;
}

// Each objective is rounded up on its own before adding. Two objectives that are half done and pay
// 101 each give 51 + 51 = 102, not 101. The sum runs over allObjectives, so it is 0 until the
// objectives have been collected.
std::int32_t MissionStage::GetEarnedMoney() const {
    std::int32_t money = 0;
    for (const Ref<MissionObjective>& objective : allObjectives) {
        const float earned = objective->GetRawCompletion() * static_cast<float>(objective->data->GetPayment());
        money += Mathf::CeilToInt(earned);
    }
    return money;
}

std::int32_t MissionStage::GetEarnedXp() {
    const Ref<Mission> mission = GetOwner();
    // A named local, so that the reference below has an empty table to bind to for the whole loop
    // when there is no mission or no mission data.
    const CargoCounts noCargo;
    const CargoCounts& broughtAlong = mission && mission->GetData() ? mission->GetData()->cargoBroughtAlong : noCargo;
    std::int32_t xp = 0;
    for (const Ref<MissionObjective>& objective : allObjectives) {
        const float earned = objective->GetRawCompletion() * objective->data->GetXpShare(broughtAlong);
        xp += Mathf::CeilToInt(earned);
    }
    // Experience is rounded up per objective like the money, but the total is kept from going
    // below zero.
    return std::max(xp, 0);
}

// The common end of a stage, whatever the cause. The order matters: the stage leaves the zone and
// the area, its outcome is fixed, the objectives end one after another, and only then are the
// earnings paid and reported. The steps that need a mission are skipped without one.
Routine MissionStage::CreateEndRoutine(EndKind kind, bool quiet) {
    // This has to come before SetEndState, which replaces the Running state tested here. A stage
    // that was still idle when the mission was aborted had earned nothing, so it is not marked.
    endedUnpaid = kind == EndKind::MissionAborted && state == MissionStageState::Running;
    const Ref<Mission> mission = GetOwner();
    if (mission && mission->zoneEnabled && mission->zone) {
        mission->zone->SetStageActive(stageIndex, false);
    }
    if (mission) {
        if (const Ref<Location> area = mission->GetArea()) {
            area->RemoveSpawnPoses(spawnPoints);
        }
    }
    // The outcome is judged on what the objectives had reached before their own end routines run
    // below.
    SetEndState(kind);
    if (kind != EndKind::MissionAborted && kind != EndKind::StageRestarted) {
        LoadScenery();
    }
    // The routine can be suspended at each co_await, and topObjectives might change in the
    // meantime. The copy keeps the iteration valid and holds a reference to each objective until
    // its end is done.
    for (const Ref<MissionObjective>& objective : std::vector(topObjectives)) {
        if (objective) {
            co_await objective->CreateEndRoutine(kind);
        }
    }
    // A restart is the one end that keeps the picture, because RestartRoutine puts the ground back
    // only after this routine has finished.
    if (kind != EndKind::StageRestarted && mission) {
        // The site's present ground stays; the picture taken as the stage began is no longer needed.
        const GroundTileTable& tiles = GroundTileManager::Table();
        for (const GroundTile* tile : mission->GetSiteTiles()) {
            if (tile) {
                tiles.DeleteTileBackup(tile->tileX, tile->tileZ);
            }
        }
    }
    PopupManager::CloseNotice();
    if (Pays(kind)) {
        PayOut(kind, mission);
    }
    if (!quiet && mission) {
        ReportEnded(kind, *mission);
    }
    if (kind != EndKind::MissionAborted) {
        MissionManager::RequestAutosave();
    }
    // Cleared last, so the stage counts as ending through every wait above. After a restart it
    // must be false again, or Poll could never end the stage a second time.
    ending = false;
}

// Chooses the outcome from the listed required objectives alone; optional and unlisted ones have
// no say in it.
void MissionStage::SetEndState(EndKind kind) {
    switch (kind) {
    case EndKind::MissionAborted:
    case EndKind::StageEndedNow: {
        // A single objective with some progress is enough for PartlyCompleted. With no result yet,
        // a completion of 0.02 passes the threshold of 0.01 and 0.005 does not. An empty list
        // gives Failed.
        const bool progressed = std::any_of(listedRequiredObjectives.begin(), listedRequiredObjectives.end(),
                                            [](const Ref<MissionObjective>& objective) {
                                                const ObjectiveResult result = objective->GetResult();
                                                return result == ObjectiveResult::Partial ||
                                                       result == ObjectiveResult::Succeeded ||
                                                       objective->GetRawCompletion() > kProgressThreshold;
                                            });
        SetState(progressed ? MissionStageState::PartlyCompleted : MissionStageState::Failed);
        break;
    }
    case EndKind::AllRequiredOver: {
        // A Closed objective counts as failed whatever its result, while one that is Ending or
        // Done counts only if its result is Failed. Of three objectives, one failure gives
        // PartlyCompleted and three give Failed.
        const auto failed = std::count_if(
            listedRequiredObjectives.begin(), listedRequiredObjectives.end(), [](const Ref<MissionObjective>& o) {
                const ObjectiveRunState s = o->GetState();
                return s == ObjectiveRunState::Closed ||
                       ((s == ObjectiveRunState::Ending || s == ObjectiveRunState::Done) &&
                        o->GetResult() == ObjectiveResult::Failed);
            });
        // Zero failures must be tested first: with an empty list the count also equals the list's
        // size, and the stage would end as Failed instead of Completed.
        if (failed == 0) {
            SetState(MissionStageState::Completed);
        } else if (failed == static_cast<std::ptrdiff_t>(listedRequiredObjectives.size())) {
            SetState(MissionStageState::Failed);
        } else {
            SetState(MissionStageState::PartlyCompleted);
        }
        break;
    }
    case EndKind::StageRestarted: SetState(MissionStageState::Idle); break;
    default: break;
    }
}

void MissionStage::PayOut(EndKind kind, const Ref<Mission>& mission) {
    const std::int32_t money = GetEarnedMoney();
    const std::int32_t xp = GetEarnedXp();
    if (money >= 1) {
        GameState& profile = Profile();
        profile.AddMoney(money, LedgerKind::Income, LedgerCategory::MissionReward);
        AchievementManager::Get().AddProgress(AchievementId::MissionMoney, static_cast<float>(money));
        profile.AddRewardScore(money);
        GameServicesManager::ReportScore(GameServicesManager::LeaderboardId(), profile.GetData().GetRewardScore());
        // The introduction's experience comes from GrantIntroReward when that mission ends, so its
        // stages add none of their own.
        if (!MissionManager::IsIntroMissionActive()) {
            profile.AddExperience(xp);
        }
    }
    // The last stage shows no popup: of three stages, those with index 0 and 1 do. The size is
    // cast to a signed type before the subtraction, so an empty list gives -1 instead of wrapping
    // round to a huge number.
    if (mission && stageIndex < static_cast<std::int32_t>(mission->stages.size()) - 1) {
        RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(kind), money);
    }
}

// Aborted and restarted stages match neither branch and send nothing, even when the end routine
// was not asked to be quiet.
void MissionStage::ReportEnded(EndKind kind, const Mission& mission) {
    const std::string missionName = mission.data->name;
    if (kind == EndKind::StageEndedNow) {
        AnalyticsEvents::MissionStageEnded(missionName, std::to_string(stageIndex), GetName(), kStageOutcomeEndedNow,
                                           static_cast<float>(GetEarnedMoney()), value);
    } else if (kind == EndKind::AllRequiredOver) {
        const int outcome = state == MissionStageState::PartlyCompleted ? kStageOutcomePartly : kStageOutcomeCompleted;
        AnalyticsEvents::MissionStageEnded(missionName, std::to_string(stageIndex), GetName(), outcome,
                                           static_cast<float>(GetEarnedMoney()), value);
    }
}

void MissionStage::EndNow(Action callback, bool quiet) {
    StartCoroutine(CreateEndNowRoutine(std::move(callback), quiet));
}

// When an end is already running, the callback comes at once and does not wait for that end to
// finish. Otherwise it comes after the payment and the report.
Routine MissionStage::CreateEndNowRoutine(Action callback, bool quiet) {
    if (!ending) {
        ending = true;
        co_await CreateEndRoutine(EndKind::StageEndedNow, quiet);
    }
    callback();
}

void MissionStage::Restart(Action callback) {
    StartCoroutine(RestartRoutine(std::move(callback)));
    AnalyticsEvents::MissionPathEventValue(data->missionName, std::to_string(stageIndex), GetName(), value);
}

// Ends the stage without pay, resets it, puts the ground back and begins it again. It needs an
// owning mission. Reset has to come before Begin, which notes the mission's machine afresh and so
// must find the restored one.
Routine MissionStage::RestartRoutine(Action callback) {
    restarting = true;
    const Ref<Mission> mission = GetOwner();
    if (const Ref<Location> area = mission->GetArea()) {
        const Vector3 position = area->position;
        mission->ClearArea(false, false, position);
    }
    // Keeps Poll and EndNow from starting an end of their own while this one is awaited.
    // CreateEndRoutine clears it again before Begin runs.
    ending = true;
    co_await CreateEndRoutine(EndKind::StageRestarted, false);
    Reset();
    // The site's ground goes back to the picture taken when the stage began.
    GroundTileTable& tiles = GroundTileManager::Table();
    for (const GroundTile* tile : mission->GetSiteTiles()) {
        if (!tile) {
            continue;
        }
        const GroundTileData& data = tile->Data();
        const std::int32_t tileX = tile->tileX;
        const std::int32_t tileZ = tile->tileZ;
        Log::Info("stage {} puts back the ground of tile {}, {}", stageIndex, tileX, tileZ);
        tiles.CreateTile(tileX, tileZ, data.rotation, false, tile->GetGroundType(), true, data.baseHeight);
    }
    // Passing true keeps the picture of the ground from the first start, so the stage can be
    // restarted any number of times.
    Begin(mission, true);
    restarting = false;
    callback();
}

// A stage that is already over has had its end routine and its pay, so it is only notified. An
// idle one still goes through the end routine, so that it too gets a final state.
Routine MissionStage::CreateMissionEndRoutine(EndKind kind) {
    if (state == MissionStageState::Idle || state == MissionStageState::Running) {
        co_await CreateEndRoutine(kind, false);
    }
    for (const Ref<MissionObjective>& objective : std::vector(topObjectives)) {
        if (objective) {
            objective->NotifyMissionEnd(kind);
        }
    }
}

// Both records are taken by value because the routine outlives the call that made it. The saved
// pointer below points into stageRecord, which stays alive in the routine across each wait.
Routine MissionStage::CreateRestoreRoutine(MissionProgressRecord /*missionRecord*/, StageProgressRecord stageRecord) {
    CollectObjectives();
    // Written directly rather than through SetState: loading a save is not a change of state, and
    // listeners hear nothing of it.
    state = stageRecord.stageState;
    value = stageRecord.timer;
    for (const Ref<MissionObjective>& objective : std::vector(allObjectives)) {
        // Saved states are matched by name. An objective that the save does not know keeps the
        // state it was created with.
        if (const auto* saved = stageRecord.objectiveStates.Find(objective->GetName())) {
            co_await objective->CreateRestoreRoutine(*saved);
        }
    }
    // The scenery is not part of the saved record, so a stage that was over before the save loads
    // it again here.
    if (IsEndedStageState(state)) {
        LoadScenery();
    }
    // A running stage's spawn poses were the area's before the save; the area forgets them with the scene.
    if (state == MissionStageState::Running) {
        const Ref<Mission> mission = GetOwner();
        ResolveSpawnPoints();
        if (const Ref<Location> area = mission ? mission->GetArea() : nullptr) {
            area->AddSpawnPoses(spawnPoints);
        }
    }
}

// Brings the stage back to what it was before Begin, apart from the resolved spawn points and the
// loaded scenery, which stay.
void MissionStage::Reset() {
    value = 0;
    endedUnpaid = false;
    state = MissionStageState::Idle;
    if (const Ref<Mission> mission = GetOwner()) {
        mission->missionMachineId = savedMissionMachineId;
    }
    // This goes through the setter, so that the stage's share is also taken out of the mission's
    // progress; writing the field alone would leave it there.
    SetProgressSum(0);
    watchList.clear();
    for (const Ref<MissionObjective>& objective : topObjectives) {
        objective->Reset();
    }
}

void MissionStage::SetProgressSum(float sum) {
    if (sum == progressSum) {
        return;
    }
    const float previous = progressSum;
    // A negative sum counts as 0, so a stage cannot take more out of the mission than it has put
    // in.
    sum = std::max(sum, 0.0f);
    progressSum = sum;
    const Ref<Mission> mission = GetOwner();
    if (!mission) {
        return;
    }
    const float count = static_cast<float>(progressCount);
    const float added = progressCount > 0 ? weight * (sum / count) : 0.0f;
    const float removed = progressCount > 0 ? weight * (previous / count) : 0.0f;
    mission->SetDone(added - removed + mission->GetDone());
}

// Unlike the share given to the mission, this leaves the weight out: a sum of 1.5 over 3
// objectives gives 0.5. With no counting objectives it is 0 instead of a division by zero.
float MissionStage::GetStageRatio() const {
    return progressCount > 0 ? progressSum / static_cast<float>(progressCount) : 0.0f;
}

// Covers only the objectives on the watch list, merged into one table; empty entries and
// objectives that use no cargo are passed over.
CargoCounts MissionStage::GetUsedCargo() const {
    CargoCounts used;
    for (const Ref<MissionObjective>& objective : watchList) {
        if (objective && objective->UsesCargo()) {
            MergeCargoCounts(used, objective->GetUsedCargo());
        }
    }
    return used;
}

// Searches the flat list, collecting it first if need be, and returns the first match, or null if
// there is none.
Ref<MissionObjective> MissionStage::FindObjectiveByName(std::string_view name) {
    if (allObjectives.empty()) {
        CollectObjectives();
    }
    for (const Ref<MissionObjective>& objective : allObjectives) {
        if (objective->GetName() == name) {
            return objective;
        }
    }
    return nullptr;
}

// The stage itself is tried first, then each tree in order. It walks the trees directly and so
// does not depend on CollectObjectives having run.
Ref<MissionNode> MissionStage::FindNode(std::string_view name, bool includeSteps) {
    if (GetName() == name) {
        return this;
    }
    for (const Ref<MissionObjective>& objective : topObjectives) {
        if (const Ref<MissionNode> found = objective->FindNode(name, includeSteps)) {
            return found;
        }
    }
    return nullptr;
}

// Turns the spawn poses from mission space into world space in place, so it must happen only once.
// With the mission at x = 100 and unrotated, a local x of 5 becomes 105; a second pass would make
// it 205. Without an owner the flag stays false and a later call can still do the work.
void MissionStage::ResolveSpawnPoints() {
    if (spawnPointsResolved) {
        return;
    }
    const Ref<Mission> mission = GetOwner();
    if (!mission) {
        return;
    }
    for (PoseValue& pose : spawnPoints) {
        pose = PoseUtil::ToWorld(mission->GetTransform(), pose);
    }
    spawnPointsResolved = true;
}

// Does nothing once the scenery is there, so both the end and the restore of a stage may call it.
// Stage 2 of a mission named bridge looks for missions/scenery/bridge_2.
void MissionStage::LoadScenery() {
    if (sceneryInstance) {
        return;
    }
    const std::string path = fmt::format("{}{}{}{}", kSceneryPrefix, GetMissionName(), kScenerySeparator, stageIndex);
    // Scenery is optional: the file is looked for first, and a stage without one goes on with no
    // instance. The search needs the file extension, while the load takes the path without it.
    const Ref<GameObject> prefab = Resources::FindFile(path + ".prefab.yaml") ? Resources::LoadPrefab(path) : nullptr;
    if (prefab) {
        sceneryInstance = Instantiate(prefab, GetTransform().Position(), GetTransform().Rotation(), &GetTransform());
    }
}

// The counterpart of CreateRestoreRoutine, which reads back the state, the timer and the objective
// states.
StageProgressRecord MissionStage::MakeState() const {
    StageProgressRecord record;
    record.objectiveStates = MakeObjectiveStates();
    record.stageName = data->name;
    record.stageState = state;
    record.timer = value;
    return record;
}

// The key is the objective's name, which the restore looks up again, so renaming an objective cuts
// it off from older saves. The table stays empty until the objectives have been collected.
NamedTable<std::shared_ptr<ObjectiveState>> MissionStage::MakeObjectiveStates() const {
    NamedTable<std::shared_ptr<ObjectiveState>> states;
    for (const Ref<MissionObjective>& objective : allObjectives) {
        states.Set(objective->GetName(), objective->MakeState(nullptr));
    }
    return states;
}

// Appends to the caller's list without clearing it, so a caller can gather several stages into one
// list.
void MissionStage::CollectInto(std::vector<Ref<MissionObjective>>& into) {
    for (const Ref<MissionObjective>& objective : topObjectives) {
        objective->CollectInto(into, true);
    }
}

// Gives the stage a generated name if it has none of that form, or in any case when forced. With
// nextStageNumber at 3 the name becomes stage3 and the counter 4. Results are recorded under the
// stage's name, so forcing new names parts a stage from its earlier records.
void MissionStage::AssignIdentifiers(bool force, bool recurse) {
    const Ref<Mission> mission = GetOwner();
    MissionData& definition = *mission->data;
    if (data->name.empty() || force || !data->name.starts_with(kIdentifierPrefix)) {
        data->name = std::string(kIdentifierPrefix) + std::to_string(definition.nextStageNumber);
        ++definition.nextStageNumber;
    }
    if (recurse) {
        for (const Ref<MissionObjective>& objective : topObjectives) {
            objective->AssignIdentifiers(force, true);
        }
    }
}

// Rebuilds the record from the objects: the objective list is emptied first, so that a repeated
// call does not double it. It needs an owning mission with its data set.
void MissionStage::PrepareData() {
    // No recursion is asked for, because each objective gets its own PrepareData call below.
    AssignIdentifiers(false, false);
    const Ref<Mission> mission = GetOwner();
    data->ClearCaches();
    data->objectives.clear();
    data->missionName = mission->data->name;
    for (const Ref<MissionObjective>& objective : topObjectives) {
        objective->SetOwner(mission);
        objective->PrepareData();
        data->objectives.push_back(objective->data);
    }
}

} // namespace sitework
