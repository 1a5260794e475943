// The base of every mission objective: it measures its completion with the condition its type supplies, runs its start
// and end steps, activates its sub-objectives once its own condition is over, reports its state changes and its
// progress, pays through its definition record, and saves and restores itself.
#include "missions/objectives/mission_objective.h"

#include "career/notifications/reward_notices.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_record_types.h"
#include "missions/data/record_field_codec.h"
#include "missions/markers/mission_markers.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "missions/steps/mission_action.h"
#include "world/highlight/highlight_view.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

namespace {
/// Seconds the notice of a succeeded objective stays.

bool IsCancel(EndKind kind) {
    // StageRestarted is not among these kinds, nor is either kind of success. End uses the answer
    // to choose between Succeeded and the two lesser results.
    return kind == EndKind::MissionAborted || kind == EndKind::StageEndedNow || kind == EndKind::ObjectiveCancelled;
}

// Ending does not count as over: such an objective still has end steps or sub-objectives to run
// and needs further ticks.
bool IsOver(ObjectiveRunState state) {
    return state == ObjectiveRunState::Done || state == ObjectiveRunState::Closed;
}
} // namespace

MissionObjective::MissionObjective() : data(std::make_shared<MissionObjectiveData>()) {}

void MissionObjective::DescribeFields(FieldTable<MissionObjective>& fields) {
    fields.Inherit<MissionNode>();
    fields.Add("optional", &MissionObjective::optional);
    fields.Add("listedMode", &MissionObjective::listedMode);
    fields.Add("infoReshowMode", &MissionObjective::infoReshowMode);
    fields.Add("progressExclusionMode", &MissionObjective::progressExclusionMode);
    fields.Add("pausedMode", &MissionObjective::pausedMode);
    fields.Add("data", &MissionObjective::data);
    fields.Add("children", &MissionObjective::children);
    fields.Add("startSteps", &MissionObjective::startSteps);
    fields.Add("endSteps", &MissionObjective::endSteps);
}

std::string MissionObjective::GetName() {
    return data ? data->name : std::string();
}

bool MissionObjective::IsListed() const {
    return ResolveOption(listedMode, IsListedByDefault());
}

bool MissionObjective::CanReshowInfo() const {
    return ResolveOption(infoReshowMode, CanReshowInfoByDefault());
}

// Being optional overrides the mode. The mode states an exclusion, so its sense is reversed: Yes
// keeps the objective out of the stage's progress, and an explicit value other than Yes counts it
// in.
bool MissionObjective::CountsTowardProgress() const {
    if (IsOptional()) {
        return false;
    }
    switch (progressExclusionMode) {
    case OptionMode::Yes: return false;
    case OptionMode::Default: return CountsTowardProgressByDefault();
    default: return true;
    }
}

bool MissionObjective::RunsWhilePaused() const {
    return ResolveOption(pausedMode, RunsWhilePausedByDefault());
}

// Must run before the objective is used, since it hands the mission down to the steps and the
// whole subtree. A sub-objective gets its parent objective as parent node, a top-level one gets
// the stage.
void MissionObjective::InitObjective(Ref<Mission> mission, Ref<MissionStage> ownerStage,
                                     Ref<MissionObjective> parentObj) {
    SetOwner(mission);
    if (parentObj) {
        SetParent(parentObj);
    } else {
        SetParent(ownerStage);
    }
    for (auto* steps : {&startSteps, &endSteps}) {
        for (const Ref<MissionAction>& step : *steps) {
            step->SetOwner(mission);
            step->SetParent(this);
        }
    }
    for (const Ref<MissionObjective>& child : children) {
        child->InitObjective(mission, ownerStage, this);
    }
}

// An empty parentNode marks a restore from a save: the parent is kept, the start steps are not
// launched again and the active time is not cleared. In a normal start the steps are set running
// here, and Tick then carries them through.
void MissionObjective::Activate(Ref<MissionNode> parentNode, const ObjectiveState* savedState) {
    const bool restoring = !parentNode;
    if (!restoring) {
        SetParent(parentNode);
    }
    // Entered before OnActivate because that may lead straight to End, which takes the objective
    // off the list again. The search avoids a second entry for the same objective.
    if (const Ref<MissionStage> ownStage = GetStage()) {
        auto& watched = ownStage->GetWatchList();
        if (std::find(watched.begin(), watched.end(), Ref<MissionObjective>(this)) == watched.end()) {
            watched.push_back(this);
        }
    }
    SetState(ObjectiveRunState::Active);
    // The goal was met from the outset. The start steps are still launched, with InstantSuccess as
    // their kind, and End runs the end steps at once instead of over several frames.
    if (OnActivate(savedState)) {
        if (!restoring) {
            SetCompletion(1);
            for (const Ref<MissionAction>& step : std::vector(startSteps)) {
                step->Launch(this, EndKind::InstantSuccess);
            }
        }
        End(EndKind::InstantSuccess);
        return;
    }
    if (!restoring) {
        value = 0;
        for (const Ref<MissionAction>& step : startSteps) {
            step->SetParent(this);
            step->SetState(StepState::Running);
            step->OnStarted();
        }
    }
}

// Advances the objective by one frame. The condition is not evaluated, nor the active time
// counted, until the start steps are through. An objective that succeeds here goes on to its end
// steps in the same call, because End has already set the state to Ending.
void MissionObjective::Tick() {
    if (!startStepsDone) {
        startStepsDone = RunSteps(startSteps);
        return;
    }
    value += Time::DeltaTime();
    if (state == ObjectiveRunState::Active) {
        SetCompletion(EvaluateCompletion());
        if (completion >= 1) {
            End(EndKind::Success);
        }
    }
    if (state != ObjectiveRunState::Ending) {
        return;
    }
    // Each phase has frames of its own: the end steps, then the activation of the sub-objectives, then their
    // updates, so that an objective without either is done in the second frame after its end steps.
    if (!endStepsDone) {
        endStepsDone = RunSteps(endSteps);
        return;
    }
    // Sub-objectives that may not run during a pause are left for a later frame, and
    // childrenStarted stays false until all of them could be activated. Those already active are
    // skipped on the repeated passes.
    if (!childrenStarted) {
        const bool paused = GameFlags::IsPaused();
        bool all = true;
        for (const Ref<MissionObjective>& child : std::vector(children)) {
            if (child->GetState() == ObjectiveRunState::Active) {
                continue;
            }
            if (paused && !child->RunsWhilePaused()) {
                all = false;
                continue;
            }
            child->Activate(this, nullptr);
        }
        childrenStarted = all;
        return;
    }
    UpdateChildren();
}

// Runs the steps strictly one after another: the first unfinished one ends the pass, so later
// steps wait for it. While the game is paused, a step that does not run then is not ticked and
// holds up the rest. The loop goes over a copy, so a step may change the list while it is being
// ticked.
bool MissionObjective::RunSteps(std::vector<Ref<MissionAction>>& steps) {
    const bool paused = GameFlags::IsPaused();
    for (const Ref<MissionAction>& step : std::vector(steps)) {
        if (!step) {
            continue;
        }
        if (!paused || step->RunsWhilePaused()) {
            step->Tick();
        }
        if (step->IsUnfinished()) {
            return false;
        }
    }
    return true;
}

void MissionObjective::UpdateChildren() {
    const bool paused = GameFlags::IsPaused();
    // A required sub-objective in Ending already counts as done here, as its own condition is
    // over. Optional ones are then cancelled, but the parent still waits below until the required
    // one has finished its end steps.
    const bool allRequiredDone = std::none_of(children.begin(), children.end(), [](const Ref<MissionObjective>& c) {
        const ObjectiveRunState s = c->GetState();
        return !c->IsOptional() && (s == ObjectiveRunState::Idle || s == ObjectiveRunState::Active);
    });
    bool pending = false;
    for (const Ref<MissionObjective>& child : std::vector(children)) {
        if (allRequiredDone && child->IsOptional() && !IsOver(child->GetState())) {
            child->Stop(EndKind::ObjectiveCancelled);
        }
        if (IsOver(child->GetState())) {
            continue;
        }
        // An ending sub-objective is ticked even during a pause; whether its steps may proceed is
        // decided in RunSteps.
        if (!paused || child->RunsWhilePaused() || child->GetState() == ObjectiveRunState::Ending) {
            child->Tick();
        }
        if (!child->IsOptional() && !IsOver(child->GetState())) {
            pending = true;
        }
    }
    // Nothing required is left, so the objective moves from Ending to Done. With no sub-objectives
    // at all this happens on the first call.
    if (!pending) {
        Stop(EndKind::Success);
    }
}

// Starts the step's routine without waiting for it. Finished therefore means here that the step no
// longer holds up the objective, not that its routine has run to its end.
void MissionObjective::StartStepAtOnce(MissionAction& step) {
    if (step.GetState() == StepState::Running) {
        StartCoroutine(step.Execute());
        step.SetState(StepState::Finished);
    }
}

// Closes the condition and moves to Ending; the final state is set later by Stop. Order matters:
// the result is fixed from the previous state first, then start steps, OnEnd and end steps follow.
// OnEnd is guarded by the previous state, so calling End again while in Ending does not repeat it.
void MissionObjective::End(EndKind kind) {
    const ObjectiveRunState previous = state;
    if (previous == ObjectiveRunState::Active) {
        // A cancelled objective with a completion of 0.3 becomes Partial, one still at 0 becomes
        // Failed. An idle objective gets no result here; Stop sets it beforehand.
        if (IsCancel(kind)) {
            result = completion > 0 ? ObjectiveResult::Partial : ObjectiveResult::Failed;
        } else {
            result = ObjectiveResult::Succeeded;
        }
    }
    SetState(ObjectiveRunState::Ending);
    // Ended before its start steps were through: they are launched and started together, so that
    // their effects are not lost and Tick does not wait for them later.
    if ((kind == EndKind::ObjectiveCancelled || kind == EndKind::StageEndedNow) && !startStepsDone) {
        for (const Ref<MissionAction>& step : std::vector(startSteps)) {
            step->Launch(this, kind);
            StartStepAtOnce(*step);
        }
        startStepsDone = true;
    }
    for (const Ref<MissionAction>& step : std::vector(startSteps)) {
        step->OnObjectiveEnd(kind);
    }
    if (previous == ObjectiveRunState::Idle || previous == ObjectiveRunState::Active) {
        OnEnd(kind);
        // InstantSuccess shows no notice, so a goal already met on activation passes silently.
        if (kind == EndKind::Success && ShowsCompletionNotice()) {
            RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(EndKind::Success), 0);
        }
    }
    if (const Ref<MissionStage> ownStage = GetStage()) {
        std::erase(ownStage->GetWatchList(), Ref<MissionObjective>(this));
    }
    if (!endStepsDone) {
        for (const Ref<MissionAction>& step : std::vector(endSteps)) {
            step->Launch(this, kind);
        }
        // Only Success leaves the end steps to Tick, which plays them one by one. Any other kind
        // starts them together in this call and marks them done.
        if (kind != EndKind::Success) {
            for (const Ref<MissionAction>& step : std::vector(endSteps)) {
                StartStepAtOnce(*step);
            }
            for (const Ref<MissionAction>& step : std::vector(endSteps)) {
                step->OnObjectiveEnd(kind);
            }
            endStepsDone = true;
        }
    }
}

// Brings the objective to its final state: Done for Success, Closed for an abort, a cancel or a
// restart. Unlike End it also stops the sub-objectives still open, before the objective itself
// changes state. Other kinds, such as InstantSuccess, throw.
void MissionObjective::Stop(EndKind kind) {
    if (const Ref<HighlightView> highlights = HighlightView::Instance()) {
        highlights->EndHighlightGroups();
        highlights->EndRendererHighlight();
        highlights->EndStagePreview();
    }
    // An idle objective goes through End, so its steps are started, while an active one only gets
    // its result and OnEnd. Aborting and restarting do neither, so what has to be released then
    // belongs in OnStop or OnReset.
    if (kind == EndKind::StageEndedNow || kind == EndKind::ObjectiveCancelled) {
        if (state == ObjectiveRunState::Idle) {
            result = ObjectiveResult::Failed;
            End(kind);
        } else if (state == ObjectiveRunState::Active) {
            result = completion > 0 ? ObjectiveResult::Partial : ObjectiveResult::Failed;
            OnEnd(kind);
        }
    }
    ObjectiveRunState next = ObjectiveRunState::Closed;
    switch (kind) {
    case EndKind::MissionAborted:
    case EndKind::StageEndedNow:
    case EndKind::ObjectiveCancelled:
    case EndKind::StageRestarted:
        for (const Ref<MissionObjective>& child : std::vector(children)) {
            const ObjectiveRunState s = child->GetState();
            if (s == ObjectiveRunState::Idle || s == ObjectiveRunState::Active || s == ObjectiveRunState::Ending) {
                child->Stop(kind);
            }
        }
        break;
    case EndKind::Success: next = ObjectiveRunState::Done; break;
    default: throw std::invalid_argument("an objective cannot be stopped with this end kind");
    }
    SetState(next);
    for (const Ref<MissionAction>& step : std::vector(startSteps)) {
        step->OnObjectiveStop(kind);
    }
    OnStop(kind);
    for (const Ref<MissionAction>& step : std::vector(endSteps)) {
        step->OnObjectiveStop(kind);
    }
    if (parent) {
        if (const Ref<MissionStage> ownStage = GetStage()) {
            std::erase(ownStage->GetWatchList(), Ref<MissionObjective>(this));
        }
    }
}

// Completion is raised first, so the stage's progress sum receives the missing share; End itself
// adds none.
void MissionObjective::CompleteNow() {
    SetCompletion(1);
    End(EndKind::Success);
}

void MissionObjective::Skip(Action callback) {
    StartCoroutine(SkipRoutine(std::move(callback)));
}

// Tops up the stage's progress but leaves completion alone, because End derives the result from
// it. Skipped at 0.3, the objective adds 0.7 to the sum and ends as Partial.
Routine MissionObjective::SkipRoutine(Action callback) {
    AddProgress(std::clamp(1.0f - completion, 0.0f, 1.0f));
    End(EndKind::ObjectiveCancelled);
    callback();
    co_return;
}

// The parameter hides the member of the same name, which holds the active time. Only the
// difference is passed on, so the stage's sum also follows a falling completion: going from 0 to
// 0.4 and back to 0.25 adds 0.4 and then -0.15.
void MissionObjective::SetCompletion(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == completion) {
        return;
    }
    const float previous = completion;
    completion = value;
    AddProgress(value - previous);
}

void MissionObjective::AddProgress(float delta) {
    if (!CountsTowardProgress()) {
        return;
    }
    if (const Ref<MissionStage> ownStage = GetStage()) {
        ownStage->SetProgressSum(ownStage->GetProgressSum() + delta);
    }
}

// The new state is stored before the event is raised, so a handler that asks the objective sees it
// already. Setting the same state again raises nothing.
void MissionObjective::SetState(ObjectiveRunState newState) {
    const ObjectiveRunState previous = state;
    state = newState;
    if (previous != newState) {
        EventChannelRegistry::ObjectiveStateChanged.Raise(
            this, {this, static_cast<int>(previous), static_cast<int>(newState)});
    }
}

// Reports 1 as soon as the condition is over, even for a failed or cancelled objective, so success
// has to be read from the result and not from here.
float MissionObjective::GetCompletion() const {
    switch (state) {
    case ObjectiveRunState::Ending:
    case ObjectiveRunState::Done:
    case ObjectiveRunState::Closed: return 1;
    case ObjectiveRunState::Active: return completion;
    default: return 0;
    }
}

// A text set in the record replaces the sentence that the objective's type builds.
std::string MissionObjective::GetTitle() {
    return data && data->hasTitleId ? Localization::GetText(TextId{data->titleId}) : GetDefaultText();
}

std::string MissionObjective::GetHeading() {
    return data && data->hasDescriptionId ? Localization::GetText(TextId{data->descriptionId}) : GetDefaultHeading();
}

// Settles the objective and then awaits the routines in order: start steps, the objective itself,
// end steps, sub-objectives. Stop has by then closed open sub-objectives too, so the recursion
// does not stop them a second time, but their routines still run.
Routine MissionObjective::CreateEndRoutine(EndKind kind) {
    if (kind == EndKind::StageEndedNow) {
        AddProgress(std::clamp(1.0f - completion, 0.0f, 1.0f));
    }
    if (kind == EndKind::StageEndedNow || kind == EndKind::MissionAborted || kind == EndKind::StageRestarted) {
        if (state == ObjectiveRunState::Idle || state == ObjectiveRunState::Active ||
            state == ObjectiveRunState::Ending) {
            Stop(kind);
        }
    }
    for (const Ref<MissionAction>& step : std::vector(startSteps)) {
        co_await step->StageEndRoutine(kind);
    }
    co_await EndRoutine(kind);
    for (const Ref<MissionAction>& step : std::vector(endSteps)) {
        co_await step->StageEndRoutine(kind);
    }
    for (const Ref<MissionObjective>& child : std::vector(children)) {
        co_await child->CreateEndRoutine(kind);
    }
}

// Takes the saved values over directly, so no state change is reported for them. The record is
// held by shared pointer and the step lists are copied, which keeps both valid while the routine
// is suspended.
Routine MissionObjective::CreateRestoreRoutine(std::shared_ptr<ObjectiveState> savedState) {
    state = savedState->state;
    result = savedState->result;
    completion = savedState->completion;
    // State has to be set before this line: GetCompletion gives 1 for an ended objective whatever
    // its stored completion, so one closed at 0.3 again counts fully toward the stage.
    AddProgress(GetCompletion());
    childrenStarted = savedState->childrenStarted;
    value = savedState->activeTime;
    // Relies on the numeric order of the states. An objective that had not started needs no step
    // restored and leaves here.
    if (state < ObjectiveRunState::Active || state > ObjectiveRunState::Closed) {
        co_return;
    }
    for (const Ref<MissionAction>& step : std::vector(startSteps)) {
        co_await step->RestoreRoutine();
        step->SetState(StepState::Finished);
    }
    startStepsDone = true;
    // Past Active the end steps are taken as finished, even if the save was made while they ran.
    // An objective saved in Ending thus goes on with its sub-objectives at the next Tick.
    if (state != ObjectiveRunState::Active) {
        OnRestored(*savedState);
        for (const Ref<MissionAction>& step : std::vector(endSteps)) {
            co_await step->RestoreRoutine();
            step->SetState(StepState::Finished);
        }
        endStepsDone = true;
    }
    if (state == ObjectiveRunState::Active) {
        // The empty parent tells Activate that this is a restore; the type gets the saved record
        // through OnActivate, where ended objectives get it through OnRestored.
        Activate(nullptr, savedState.get());
    }
}

// Passes the news down the whole subtree, whatever state the objectives are in. The lists are
// walked directly, so a handler must not add or remove steps or sub-objectives.
void MissionObjective::NotifyMissionEnd(EndKind kind) {
    for (const Ref<MissionAction>& step : startSteps) {
        step->OnMissionEnd(kind);
    }
    OnMissionEnd(kind);
    for (const Ref<MissionAction>& step : endSteps) {
        step->OnMissionEnd(kind);
    }
    for (const Ref<MissionObjective>& child : children) {
        child->NotifyMissionEnd(kind);
    }
}

// Returns the subtree to its state before activation. Fields are assigned directly: no state
// change is raised and the stage's progress sum is not reduced, so the caller has to see to that
// sum. OnReset already finds the objective idle.
void MissionObjective::Reset() {
    completion = 0;
    startStepsDone = false;
    endStepsDone = false;
    childrenStarted = false;
    result = ObjectiveResult::None;
    state = ObjectiveRunState::Idle;
    for (const Ref<MissionAction>& step : startSteps) {
        step->Reset();
    }
    OnReset();
    for (const Ref<MissionAction>& step : endSteps) {
        step->Reset();
    }
    for (const Ref<MissionObjective>& child : children) {
        child->Reset();
    }
    value = 0;
}

void MissionObjective::PrepareData() {
    if (!data) {
        // The record must have exactly the class that the objective's type asks for. If not, a new
        // one takes its place and receives the common fields; the links, lists and flags left out
        // of the copying are filled in below.
        data = MissionRecordTypes::CreateData(GetDataType());
    } else if (const MissionObjectiveData& held = *data; std::type_index(typeid(held)) != GetDataType()) {
        const std::shared_ptr<MissionObjectiveData> old = data;
        data = MissionRecordTypes::CreateData(GetDataType());
        data->name = old->name;
        data->quantity = old->quantity;
        data->unitPrice = old->unitPrice;
        data->otherCosts = old->otherCosts;
        data->useFixedXp = old->useFixedXp;
        data->fixedXp = old->fixedXp;
        data->featuresLocked = old->featuresLocked;
        data->requiredFeatures = old->requiredFeatures;
        data->hasTitleId = old->hasTitleId;
        data->titleId = old->titleId;
        data->hasDescriptionId = old->hasDescriptionId;
        data->descriptionId = old->descriptionId;
    }
    if (!data) {
        throw std::logic_error("an objective's record class is not registered");
    }
    // Not recursive, because each sub-objective assigns its own identifier when the loop below
    // prepares it.
    AssignIdentifiers(false, false);
    const Ref<Mission> mission = GetOwner();
    data->ResetCargo();
    data->cargoUsed = GetUsedCargo();
    data->owner = mission->data;
    data->listed = IsListed();
    data->optional = optional;
    // Cleared before it is refilled, so preparing the data again does not list the sub-objectives
    // twice.
    data->children.clear();
    data->machineTypes = BuildRequiredMachineTypes();
    data->SetRequiredFeaturesUnlessLocked(GetRequiredFeatures());
    for (const Ref<MissionObjective>& child : children) {
        // The owner must be known first, as preparing reads the mission's definition through it.
        // The record is added afterwards, because PrepareData may have replaced it with another
        // one.
        child->SetOwner(mission);
        child->PrepareData();
        data->children.push_back(child->data);
    }
}

// Joins the machines marked by the steps with those the objective itself needs. Duplicates are
// kept.
std::vector<std::int32_t> MissionObjective::BuildRequiredMachineTypes() {
    std::vector<std::int32_t> types;
    for (auto* steps : {&startSteps, &endSteps}) {
        for (const Ref<MissionAction>& step : *steps) {
            const auto marked = step->GetMarkedMachines();
            types.insert(types.end(), marked.begin(), marked.end());
        }
    }
    const auto own = GetRequiredMachineTypes();
    types.insert(types.end(), own.begin(), own.end());
    return types;
}

// Keeps a name that already has the prefix unless forced, since saved states and linked objectives
// refer to objectives by name. The number comes from a counter in the mission's definition, which
// advances only when used: at 7 the name ends in 7 and the counter moves to 8.
void MissionObjective::AssignIdentifiers(bool force, bool recursive) {
    const Ref<Mission> mission = GetOwner();
    MissionData& definition = *mission->data;
    if (data->name.empty() || force || !data->name.starts_with(kIdentifierPrefix)) {
        data->name = std::string(kIdentifierPrefix) + std::to_string(definition.nextObjectiveNumber);
        ++definition.nextObjectiveNumber;
    }
    for (auto* steps : {&startSteps, &endSteps}) {
        for (const Ref<MissionAction>& step : *steps) {
            step->SetOwner(mission);
            step->AssignIdentifier(force);
        }
    }
    if (recursive) {
        for (const Ref<MissionObjective>& child : children) {
            child->SetOwner(mission);
            child->AssignIdentifiers(force, true);
        }
    }
}

// Goes depth first, each objective ahead of its sub-objectives. includeSelf matters for the
// starting objective alone; those below it are added unless already in the list.
void MissionObjective::CollectInto(std::vector<Ref<MissionObjective>>& into, bool includeSelf) {
    if (includeSelf && std::find(into.begin(), into.end(), Ref<MissionObjective>(this)) == into.end()) {
        into.push_back(this);
    }
    for (const Ref<MissionObjective>& child : children) {
        child->CollectInto(into, true);
    }
}

// Looks at the objective, then at its steps if asked, then at each subtree in order, and returns
// the first match.
Ref<MissionNode> MissionObjective::FindNode(std::string_view identifier, bool includeSteps) {
    if (GetName() == identifier) {
        return this;
    }
    if (includeSteps) {
        for (auto* steps : {&startSteps, &endSteps}) {
            for (const Ref<MissionAction>& step : *steps) {
                if (step->identifier == identifier) {
                    return step;
                }
            }
        }
    }
    for (const Ref<MissionObjective>& child : children) {
        if (const Ref<MissionNode> found = child->FindNode(identifier, includeSteps)) {
            return found;
        }
    }
    return nullptr;
}

// Fills the common fields into a given record or a new one. Step progress is not stored:
// CreateRestoreRoutine infers it from the state.
std::shared_ptr<ObjectiveState> MissionObjective::MakeState(std::shared_ptr<ObjectiveState> record) {
    if (!record) {
        record = std::make_shared<ObjectiveState>();
    }
    record->name = GetName();
    record->state = state;
    record->result = result;
    record->completion = completion;
    record->activeTime = value;
    record->childrenStarted = childrenStarted;
    return record;
}

bool MissionObjective::MatchesMachine(MissionNode& node, const MachineRecord& record, MachineFilterKind kind,
                                      std::int32_t typeId, std::int32_t featureId, std::int32_t level) {
    switch (kind) {
    // Type 0 accepts any machine.
    case MachineFilterKind::ByType: return typeId == 0 || record.id == typeId;
    case MachineFilterKind::ByFeature: return record.HasFeatureLevel(featureId, level);
    case MachineFilterKind::MissionMachineType: {
        const Ref<Mission> mission = node.GetOwner();
        return mission && record.id == mission->missionMachineId;
    }
    default: return false;
    }
}

bool MissionObjective::MatchesMachineOf(MissionNode& node, const Machine& machine, MachineFilterKind kind,
                                        std::int32_t typeId, std::int32_t featureId, std::int32_t level) {
    const Ref<MachineRecord> record = machine.GetRecord();
    return record && MatchesMachine(node, *record, kind, typeId, featureId, level);
}

std::vector<Ref<MachineRecord>> MissionObjective::FindMachines(MissionNode& node, MachineFilterKind kind,
                                                               std::int32_t typeId, std::int32_t featureId,
                                                               std::int32_t level) {
    std::vector<Ref<MachineRecord>> found;
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return found;
    }
    // A given type or the mission's machine is looked for only up to the first owned match; type 0
    // and a feature collect all owned machines that fit.
    const bool firstOnly =
        (kind == MachineFilterKind::ByType && typeId != 0) || kind == MachineFilterKind::MissionMachineType;
    for (MachineRecord& record : fleet->records) {
        if (record.IsOwned() && MatchesMachine(node, record, kind, typeId, featureId, level)) {
            found.push_back(&record);
            if (firstOnly) {
                break;
            }
        }
    }
    return found;
}

// The markers are destroyed in any case, but a zone is removed only if it is owned; a borrowed one
// stays in place and its reference is kept. Clearing the flag at the end keeps a second call from
// removing a zone again.
void MissionObjective::RemoveOwnedZone(std::vector<Ref<GroundMarkStrip>>& markers, Ref<Location>& zone,
                                       bool& ownsZone) {
    MissionMarkers::DestroyAll(markers);
    if (ownsZone && zone) {
        LocationManager::RemoveLocation(zone->name);
    }
    if (ownsZone) {
        zone = nullptr;
    }
    ownsZone = false;
}

} // namespace sitework
