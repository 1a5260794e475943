// A mission placed in the world: the root behaviour of a mission prefab.
#include "missions/runtime/mission.h"

#include "cargo/manager/cargo_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/core/location.h"
#include "locations/job_sites/job_site.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/data/record_field_codec.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_interface.h"
#include "missions/runtime/mission_stage.h"
#include "missions/steps/mission_action.h"
#include "missions/steps/spawn_objects_step.h"
#include "missions/zones/mission_machine_slot.h"
#include "services/analytics/analytics_events.h"
#include "ui/loading/loading_screen.h"
#include "ui/sound/ui_sound_player.h"
#include "world/environment/environment_controller.h"

#include <algorithm>

namespace sitework {

namespace {
/// The loading overlay's element flags while a mission starts or ends behind it.
constexpr std::int32_t kLoadingElements = kLoadingPlainBackground;
/// Regular missions begin in the morning light.
constexpr int kMorningPreset = 1;

/// Binds the k-th child record to the k-th sub-objective, recursively; false when records are missing.
bool BindObjective(MissionObjective& objective, const std::shared_ptr<MissionObjectiveData>& record) {
    // The record is assigned before the child lists are compared, so a false result can leave the
    // upper part of the tree already bound. SetData avoids this by running RecordsCover over every
    // stage first.
    objective.data = record;
    if (record->children.size() < objective.children.size()) {
        return false;
    }
    for (std::size_t k = 0; k < objective.children.size(); ++k) {
        if (!objective.children[k] || !BindObjective(*objective.children[k], record->children[k])) {
            return false;
        }
    }
    return true;
}

// The dry run of BindObjective: it walks the same tree by the same positions but assigns nothing.
// Surplus child records are accepted; a null sub-objective or a shorter record list gives false.
// An objective with three children needs at least three child records, and so on down each branch.
bool RecordsCover(const MissionObjective& objective, const MissionObjectiveData& record) {
    if (record.children.size() < objective.children.size()) {
        return false;
    }
    for (std::size_t k = 0; k < objective.children.size(); ++k) {
        if (!objective.children[k] || !RecordsCover(*objective.children[k], *record.children[k])) {
            return false;
        }
    }
    return true;
}
} // namespace

// The mission starts with an empty definition, so code that reads data without a null check, such
// as PrepareData, has an object to work on before SetData replaces it.
Mission::Mission() : data(std::make_shared<MissionData>()) {}

// Only what the prefab sets is listed. Runtime members such as the state, the current stage and
// the progress are left out; a save carries its own record, built by MakeState.
void Mission::DescribeFields(FieldTable<Mission>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("data", &Mission::data);
    fields.Add("stages", &Mission::stages);
    fields.Add("zoneEnabled", &Mission::zoneEnabled);
    fields.Add("zone", &Mission::zone);
    fields.Add("siteTiles", &Mission::siteTiles);
}
SITEWORK_COMPONENT(Mission);

void SiteTileIndex::DescribeFields(FieldTable<SiteTileIndex>& fields) {
    fields.Add("x", &SiteTileIndex::x);
    fields.Add("z", &SiteTileIndex::z);
}

// The new state is stored before the event goes out, so a listener that asks the mission for its
// state gets the new one. Setting the state it already has raises nothing.
void Mission::SetState(MissionState newState) {
    const MissionState previous = state;
    state = newState;
    if (previous != newState) {
        EventChannelRegistry::MissionStateChanged.Raise(this,
                                                        {this, static_cast<int>(previous), static_cast<int>(newState)});
    }
}

// Progress is finished weight over the weight of the selected stages: with weights 2 and 1
// selected and 1.5 done, it is 0.5. While no weight has been summed the result is 0, which also
// avoids a division by zero, and a surplus is capped at 1.
float Mission::GetProgress() const {
    if (totalWeight <= 0) {
        return 0;
    }
    return std::clamp(done / totalWeight, 0.0f, 1.0f);
}

// An unchanged value returns before the display is touched. Negative values are stored as 0, but
// there is no upper limit here; GetProgress caps the share instead.
void Mission::SetDone(float value) {
    if (value == done) {
        return;
    }
    done = std::max(0.0f, value);
    ShowProgress();
}

// The view may be absent, in which case the values are dropped. Both bars are sent together, and
// the stage's bar is 0 while there is no current stage.
void Mission::ShowProgress() const {
    if (const Ref<IMissionProgressView> view = MissionInterface::GetProgressView()) {
        view->SetMissionProgress(GetProgress(), currentStage ? currentStage->GetStageRatio() : 0.0f);
    }
}

// The index is stored even when it names no stage, while currentStage changes only for a valid
// one. CreateAdvanceRoutine counts from the index, so -1 means that the first stage comes next.
void Mission::SetCurrentStage(std::int32_t index) {
    currentStageIndex = index;
    if (index >= 0 && index < static_cast<std::int32_t>(stages.size())) {
        currentStage = stages[index];
        currentStage->SetStageIndex(index);
    }
}

bool Mission::SetData(std::shared_ptr<MissionData> definition) {
    if (!definition) {
        Log::Error(*this, "a mission was given no definition");
        return false;
    }
    // A definition baked from another version of the prefab may lack records; binding it would run past its lists.
    if (definition->stages.size() < stages.size()) {
        Log::Error(*this, "the definition of {} holds {} stages for the prefab's {}", definition->name,
                   definition->stages.size(), stages.size());
        return false;
    }
    // The whole definition is checked before the first assignment, so a definition that falls
    // short at a late stage leaves the earlier stages on their old records.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const MissionStageData& record = definition->stages[i];
        const std::vector<Ref<MissionObjective>>& objectives = stages[i]->topObjectives;
        bool covered = record.objectives.size() >= objectives.size();
        for (std::size_t j = 0; covered && j < objectives.size(); ++j) {
            covered = objectives[j] && RecordsCover(*objectives[j], *record.objectives[j]);
        }
        if (!covered) {
            Log::Error(*this, "the definition of {} lacks objective records for stage {}", definition->name, i);
            return false;
        }
    }
    data = std::move(definition);
    // Each stage's pointer is built from the definition's own shared pointer: it points at one
    // element of the stage list but keeps the whole definition alive. The list must therefore not
    // grow or be cleared while stages hold these pointers, because its elements would move or
    // vanish.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // The stage shares the definition's record, so the screens and the stage see the same one.
        std::shared_ptr<MissionStageData> record(data, &data->stages[i]);
        record->missionName = data->name;
        MissionStage& stage = *stages[i];
        stage.data = record;
        stage.SetStageIndex(static_cast<std::int32_t>(i));
        // The result of BindObjective is not needed here, since RecordsCover has already walked
        // the same trees and found every position filled.
        for (std::size_t j = 0; j < stage.topObjectives.size(); ++j) {
            BindObjective(*stage.topObjectives[j], record->objectives[j]);
        }
    }
    return true;
}

// Tells the stages and their top objectives which mission they belong to. The start and restore
// routines both call it before they begin or restore a stage.
void Mission::BindStages() {
    for (const Ref<MissionStage>& stage : stages) {
        stage->SetOwner(this);
        for (const Ref<MissionObjective>& objective : stage->topObjectives) {
            objective->InitObjective(this, stage, nullptr);
        }
    }
}

void Mission::Reset() {
    // The field is written directly instead of through SetState, so going back to Prepared raises
    // no state event.
    state = MissionState::Prepared;
    SetDone(0);
    currentStageIndex = -1;
    RemoveMissionCargo();
    for (const Ref<MissionStage>& stage : stages) {
        stage->Reset();
    }
}

// Takes a prepared mission into play and begins its first stage through CreateAdvanceRoutine. From
// then on Tick drives it. A mission in any other state is refused with an error and left
// unchanged.
Routine Mission::CreateStartRoutine(std::optional<std::vector<std::int32_t>> selection) {
    if (state != MissionState::Prepared) {
        Log::Error(*this, "the mission {} cannot start: it is not prepared", data->name);
        co_return;
    }
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        const Ref<MachineRecord> current = fleet->GetCurrentMachineRecord();
        startMachineId = current ? current->id : 0;
    }
    BindStages();
    if (data->missionKind == 0) {
        if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
            environment->SetTimeOfDayPreset(kMorningPreset, true);
        }
    }
    // A missing selection is filled with every stage. An empty selection is something else: it
    // stays empty, so each stage is ended in turn without being played.
    if (!selection) {
        selection.emplace();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(stages.size()); ++i) {
            selection->push_back(i);
        }
    }
    // A selection comes from the interface: an index that names no stage is left out rather than read past the list.
    selectedStages.clear();
    totalWeight = 0;
    // Only the accepted stages add to the total weight, so the skipped ones do not hold the
    // progress below full. For a mission of three stages the selection 0, 2, 7 becomes 0, 2, and
    // the weights of those two form the total.
    for (const std::int32_t index : *selection) {
        if (index >= 0 && index < static_cast<std::int32_t>(stages.size())) {
            selectedStages.push_back(index);
            totalWeight += stages[index]->weight;
        }
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i]->GetGameObject().SetName(std::string(kStageObjectPrefix) + std::to_string(i));
    }
    if (zone) {
        zone->Attach(this);
    }
    SetState(MissionState::Running);
    QueueSiteBake();
    // The flag is raised before the first wait because the state is already Running: a Tick that
    // comes during the wait must not start a second advance.
    advancing = true;
    co_await CreateAdvanceRoutine();
    AnalyticsEvents::MissionEventPair(data->name);
}

// Rebuilds a mission from its saved record. The stages are matched by name, the current stage is
// set before any stage is restored, and the state becomes Running only at the end, so Tick polls
// nothing half restored.
Routine Mission::CreateRestoreRoutine(MissionProgressRecord record) {
    startMachineId = record.startMachineId;
    missionMachineId = record.missionMachineId;
    BindStages();
    selectedStages.clear();
    // Saved names are turned back into indices of the present prefab, which puts the selection in
    // play order whatever the order in the save. A name that no stage bears any more drops out.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(stages.size()); ++i) {
        for (const std::string& name : record.selectedStageNames) {
            if (stages[i]->GetName() == name) {
                selectedStages.push_back(i);
            }
        }
    }
    const auto stageCount = static_cast<std::int32_t>(stages.size());
    // An index at or past the stage count leaves no stage to resume, so the mission is ended as
    // completed instead of being restored.
    if (record.currentStageIndex >= stageCount) {
        co_await CreateEndRoutine(EndKind::MissionCompleted, false);
        co_return;
    }
    std::int32_t index = record.currentStageIndex;
    // The name has precedence over the index. If the save holds index 1 with a stage that now
    // stands at position 2, play resumes at 2. A negative index is left alone, since it names no
    // stage and must not be used to read the list.
    if (index >= 0 && stages[index]->GetName() != record.currentStageName) {
        const auto found = std::find_if(stages.begin(), stages.end(), [&](const Ref<MissionStage>& stage) {
            return stage->GetName() == record.currentStageName;
        });
        if (found != stages.end()) {
            index = static_cast<std::int32_t>(found - stages.begin());
            // The record is corrected too, because each stage's restore routine receives it and
            // has to see the same current index as the mission.
            record.currentStageIndex = index;
        } else {
            Log::Info("the saved stage {} of {} is not in the mission; the saved index {} stays",
                      record.currentStageName, data->name, index);
        }
    }
    SetCurrentStage(index);
    if (zoneEnabled && zone) {
        zone->Attach(this);
        zone->SetStageActive(currentStageIndex, true);
    }
    // The stages are restored one after another, each finished before the next starts. One without
    // a saved record is ended at once if it lies before the current stage, because play has passed
    // it; the current and later ones stay as they are.
    for (std::int32_t i = 0; i < stageCount; ++i) {
        const Ref<MissionStage> stage = stages[i];
        if (const StageProgressRecord* stageRecord = record.stageRecords.Find(stage->GetName())) {
            co_await stage->CreateRestoreRoutine(record, *stageRecord);
        } else {
            Log::Info("the save holds no state of stage {} of {}", i, data->name);
            if (i < index) {
                co_await stage->CreateEndNowRoutine({}, false);
            }
        }
    }
    for (const std::int32_t selected : selectedStages) {
        totalWeight += stages[selected]->weight;
    }
    // What the stages' restore sent to the HUD was measured against no weight at all: the job's bar stood empty
    // until the next change of progress.
    ShowProgress();
    SetState(MissionState::Running);
    QueueSiteBake();
}

// Does nothing for a mission that runs on no job site. The cell to bake is worked out from the
// site's position, not from the mission's own.
void Mission::QueueSiteBake() const {
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    if (environment && jobSite) {
        environment->QueueAreaBake(AreaBaker::CellOf(jobSite->GetTransform().Position()));
    }
}

// Moves on by one stage, or ends the mission after the last. With three stages, index 2 gives 2 +
// 1 = 3 and the mission completes; index 0 makes stage 1 current. The caller raises the advancing
// flag first, and it is lowered here at the end.
Routine Mission::CreateAdvanceRoutine() {
    const Ref<Mission> self = this;
    const auto stageCount = static_cast<std::int32_t>(stages.size());
    if (currentStageIndex + 1 == stageCount) {
        co_await CreateEndRoutine(EndKind::MissionCompleted, false);
    } else if (currentStageIndex < stageCount - 1) {
        SetCurrentStage(currentStageIndex + 1);
        const Ref<MissionStage> stage = currentStage;
        // The index has just been moved on, so this looks up the new stage. A stage outside the
        // selection is ended at once rather than jumped over; the next Tick finds it ended and
        // advances again, so several skipped stages in a row are passed one at a time.
        if (std::find(selectedStages.begin(), selectedStages.end(), currentStageIndex) == selectedStages.end()) {
            Log::Info("stage {} of {} is not played this time", currentStageIndex, data->name);
            stage->SetOwner(this);
            co_await stage->CreateEndNowRoutine({}, false);
        } else {
            Log::Info("stage {} of {} begins", currentStageIndex, data->name);
            stage->Begin(this, false);
        }
    }
    // The end routine may have destroyed the mission; the flag then no longer matters.
    if (self) {
        advancing = false;
    }
}

Routine Mission::CreateAbortRoutine(bool quiet, Action callback) {
    // Tick stops polling and advancing from here, so no stage can begin while the end routine
    // waits on the stages. CreateEndRoutine lifts the suspension again.
    updatesSuspended = true;
    if (zone) {
        // The largest index belongs to no stage, so the slot is switched off without naming a real
        // one.
        zone->SetStageActive(std::numeric_limits<std::int32_t>::max(), false);
    }
    co_await CreateEndRoutine(EndKind::MissionAborted, quiet);
    callback();
}

Routine Mission::CreateCompleteRoutine(Action callback) {
    updatesSuspended = true;
    co_await CreateEndRoutine(EndKind::MissionCompleted, false);
    callback();
}

// Each frame takes one of two paths: a stage still in play is polled, and an ended one leads to
// the next stage. Nothing happens while an abort or completion is under way or before a stage is
// current.
void Mission::Tick() {
    if (updatesSuspended || state != MissionState::Running || !currentStage) {
        return;
    }
    if (!IsEndedStageState(currentStage->GetState())) {
        currentStage->Poll();
    } else if (!advancing && !currentStage->IsEnding()) {
        // An ended stage may still be running its end routine, so the advance waits until that is
        // over. The flag is set before the coroutine starts; otherwise the following frames would
        // each start another advance and skip stages.
        advancing = true;
        StartCoroutine(CreateAdvanceRoutine());
        PlayUISound(UISoundId::MissionStageDone);
    }
}

// The abort routine is handed to the loading screen as the work to run. The caller's callback goes
// to the screen and not to the routine, so it belongs to the overlay being shown, not to the end
// of the abort.
void Mission::AbortBehindLoadingScreen(bool quiet, Action onShown) {
    LoadingScreen::Show(CreateAbortRoutine(quiet, {}), std::move(onShown), {}, false, kLoadingElements, false);
}

void Mission::CompleteBehindLoadingScreen(Action onShown) {
    LoadingScreen::Show(CreateCompleteRoutine({}), std::move(onShown), {}, false, kLoadingElements, false);
}

// Only ends the stage. The step to the next one is left to Tick, which sees the ended state in a
// later frame.
void Mission::EndCurrentStage() {
    if (!currentStage) {
        Log::Error(*this, "the mission {} has no current stage to end", data->name);
        return;
    }
    currentStage->EndNow({}, false);
}

void Mission::RestartCurrentStage() {
    if (!currentStage) {
        Log::Error(*this, "the mission {} has no current stage to restart", data->name);
        return;
    }
    currentStage->Restart({});
}

// Sums the payments in the definition's records over all stages, whether they were selected or
// not. It is not what was earned; the result popup takes that from the stages themselves.
std::int32_t Mission::GetTotalPayment() const {
    std::int32_t total = 0;
    for (const Ref<MissionStage>& stage : stages) {
        total += stage->data->GetTotalPayment();
    }
    return total;
}

float Mission::GetTotalTime() const {
    float total = 0;
    for (const Ref<MissionStage>& stage : stages) {
        total += stage->GetValue();
    }
    return total;
}

CargoCounts Mission::GetUsedCargo() const {
    return currentStage ? currentStage->GetUsedCargo() : CargoCounts();
}

// The tiles come from the first source that applies: a job site that prepares its ground, then the
// mission's own list, then the area. Without any of them the result is empty.
std::vector<GroundTile*> Mission::GetSiteTiles() const {
    std::vector<GroundTile*> tiles;
    if (jobSite && jobSite->preparesGround) {
        return jobSite->GetTiles();
    }
    const GroundTileTable& table = GroundTileManager::Table();
    if (!siteTiles.empty()) {
        tiles.reserve(siteTiles.size());
        // An index outside the table adds a null instead of being left out, so the k-th result
        // still belongs to the k-th entry of siteTiles. Callers have to check each pointer.
        for (const SiteTileIndex& index : siteTiles) {
            tiles.push_back(GroundTileTable::HasSlot(index.x, index.z) ? table.GetRootByIndex(index.x, index.z)
                                                                       : nullptr);
        }
        return tiles;
    }
    if (!area) {
        return tiles;
    }
    // Without a list of its own, the site is every root tile whose centre lies in the area, in the order of their
    // keys. A tile key holds each index shifted by this into one byte.
    constexpr std::int32_t kTileKeyOffset = 127;
    std::vector<std::uint16_t> keys = table.ActiveTileKeys();
    // The high byte holds x and the low byte z, so ascending keys run by x and then by z,
    // independent of the order in which the table lists its tiles. Key 0x8281 has the bytes 130
    // and 129 and so names tile x 3, z 2.
    std::sort(keys.begin(), keys.end());
    for (const std::uint16_t key : keys) {
        const std::int32_t tileX = (key >> 8) - kTileKeyOffset;
        const std::int32_t tileZ = (key & 0xff) - kTileKeyOffset;
        GroundTile* tile = table.GetRootByIndex(tileX, tileZ);
        if (tile && area->ContainsPoint(tile->GetCenter())) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

// Stages are searched in play order and the first match wins, so a name used in two stages finds
// the node of the earlier one.
Ref<MissionNode> Mission::FindNode(std::string_view name, bool includeSteps) const {
    for (const Ref<MissionStage>& stage : stages) {
        if (const Ref<MissionNode> found = stage->FindNode(name, includeSteps)) {
            return found;
        }
    }
    return nullptr;
}

bool Mission::HasAreaCargoSlots() const {
    return area && area->HasCargoSlots();
}

bool Mission::IsIntroMission() const {
    return data && data->name == kIntroMissionName;
}

bool Mission::IsTutorialMission() const {
    return data && data->name == MissionManager::kTutorialMissionName;
}

// Pieces are found by the mission's name as their tag, wherever they are in the world; ClearArea,
// by contrast, handles only what lies in the area. Reset and the end routine both rely on this to
// leave none of the job's cargo behind.
void Mission::RemoveMissionCargo() {
    if (const Ref<CargoManager> cargo = CargoManager::Instance(); cargo && data) {
        cargo->DestroyPiecesByTag(data->name);
    }
}

std::int32_t Mission::GetLocationKind() const {
    return MissionHelpers::GetMissionStageId(*this);
}

// Stages are written by name as well as by index, which lets CreateRestoreRoutine find them again
// after their order has changed. The total weight is not saved, as the restore sums it anew from
// the selected stages.
MissionProgressRecord Mission::MakeState() const {
    MissionProgressRecord record;
    record.hasMission = true;
    record.missionName = data->name;
    record.siteName = siteName;
    record.currentStageName = currentStage ? currentStage->GetName() : std::string();
    record.currentStageIndex = currentStageIndex;
    for (const std::int32_t index : selectedStages) {
        record.selectedStageNames.push_back(stages[index]->GetName());
    }
    record.startMachineId = startMachineId;
    record.missionMachineId = missionMachineId;
    for (const Ref<MissionStage>& stage : stages) {
        record.stageRecords.Set(stage->GetName(), stage->MakeState());
    }
    return record;
}

void Mission::PrepareData() {
    // Old results are emptied first, so that preparing the same mission twice does not double its
    // records.
    data->ClearCaches();
    data->stages.clear();
    for (const Ref<MissionStage>& stage : stages) {
        stage->SetOwner(this);
        stage->PrepareData();
        // The definition receives a copy of the stage's record, so the stage must have finished
        // its own preparation by now.
        data->stages.push_back(*stage->data);
    }
    data->lentMachineTypes.clear();
    std::vector<Ref<MissionObjective>> objectives;
    for (const Ref<MissionStage>& stage : stages) {
        for (const Ref<MissionObjective>& objective : stage->topObjectives) {
            if (objective) {
                objective->CollectInto(objectives, true);
            }
        }
    }
    for (const Ref<MissionObjective>& objective : objectives) {
        for (const auto* steps : {&objective->startSteps, &objective->endSteps}) {
            for (const Ref<MissionAction>& step : *steps) {
                if (!step) {
                    continue;
                }
                for (const std::int32_t type : step->GetLentMachines()) {
                    // Each machine type is listed once, in the order first met: steps that lend
                    // types 4, 7 and 4 give 4, 7.
                    if (std::ranges::find(data->lentMachineTypes, type) == data->lentMachineTypes.end()) {
                        data->lentMachineTypes.push_back(type);
                    }
                }
            }
        }
    }
    data->cargoBroughtAlong.Clear();
    for (const Ref<SpawnObjectsStep>& step : GetGameObject().GetComponentsInChildren<SpawnObjectsStep>(true)) {
        MergeCargoCounts(data->cargoBroughtAlong, step->GetPlacedCargo());
    }
    // The reward total comes last, when the stage records have been filled in.
    data->ComputeTotalReward();
}

} // namespace sitework
