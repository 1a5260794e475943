/// The base of every mission objective: it measures its completion with the condition its type supplies, runs its
/// start and end steps, activates its sub-objectives once its own condition is over, reports its state changes and
/// its progress, pays through its definition record, and saves and restores itself.
///
/// An objective type derives from this, overrides `EvaluateCompletion` and whichever hooks it needs, and registers
/// itself with `SITEWORK_COMPONENT` like any component; a type with a record of its own overrides `GetDataType`.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "foundation/containers/machine_requirement.h"
#include "missions/data/mission_objective_data.h"
#include "missions/data/named_table.h"
#include "missions/data/objective_state.h"
#include "missions/objectives/machine_filter_kind.h"
#include "missions/objectives/objective_result.h"
#include "missions/objectives/objective_run_state.h"
#include "missions/objectives/option_mode.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission_node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace sitework {

class GroundMarkStrip;
class Location;
class Machine;
class MachineRecord;
class MissionAction;

class MissionObjective : public MissionNode {
public:
    /// Generated objective names start with this.
    static constexpr std::string_view kIdentifierPrefix = "obj";

    // Set in the prefab.

    std::int32_t optional = 0; // 1 optional, 0 required
    OptionMode listedMode = OptionMode::Default;
    OptionMode infoReshowMode = OptionMode::Default;
    /// `Yes` takes the objective out of the stage progress.
    OptionMode progressExclusionMode = OptionMode::Default;
    OptionMode pausedMode = OptionMode::Default;
    /// The record's editor values until the mission binds the loaded record.
    std::shared_ptr<MissionObjectiveData> data;
    std::vector<Ref<MissionObjective>> children;
    std::vector<Ref<MissionAction>> startSteps;
    std::vector<Ref<MissionAction>> endSteps;

    MissionObjective();
    static void DescribeFields(FieldTable<MissionObjective>& fields);

    std::string GetName() override;
    MissionNodeKind GetNodeKind() const override { return MissionNodeKind::Objective; }
    std::string GetText() override { return GetTitle(); }

    bool IsOptional() const { return optional != 0; }
    bool IsListed() const;
    bool CanReshowInfo() const;
    bool CountsTowardProgress() const;
    bool RunsWhilePaused() const;

    /// Called when the mission binds its stages: sets the owner and the parent links of the tree and its steps.
    void InitObjective(Ref<Mission> mission, Ref<MissionStage> ownerStage, Ref<MissionObjective> parentObjective);
    /// Restoring when `parentNode` is none.
    void Activate(Ref<MissionNode> parentNode, const ObjectiveState* savedState);
    /// Once a frame from the stage, or from the parent objective for a sub-objective.
    void Tick();
    void End(EndKind kind);
    void Stop(EndKind kind);
    void CompleteNow();
    void Skip(Action callback);
    void SetCompletion(float completion);
    void AddProgress(float delta);

    ObjectiveRunState GetState() const { return state; }
    /// Run-state changes raise the objective-state channel.
    void SetState(ObjectiveRunState newState);
    ObjectiveResult GetResult() const { return result; }
    /// 1 once the objective is over, the own completion while active, 0 before.
    float GetCompletion() const;
    float GetRawCompletion() const { return completion; }
    std::string GetTitle();
    std::string GetHeading();

    Routine CreateEndRoutine(EndKind kind);
    Routine CreateRestoreRoutine(std::shared_ptr<ObjectiveState> savedState);
    void NotifyMissionEnd(EndKind kind);
    void Reset();
    /// Builds the definition record from the prefab. A type that adds record fields calls the base first, then
    /// copies its own settings into its record.
    virtual void PrepareData();
    void AssignIdentifiers(bool force, bool recursive);
    void CollectInto(std::vector<Ref<MissionObjective>>& into, bool includeSelf);
    Ref<MissionNode> FindNode(std::string_view identifier, bool includeSteps);
    /// Fills `record`, or a new plain state when none is given.
    virtual std::shared_ptr<ObjectiveState> MakeState(std::shared_ptr<ObjectiveState> record);
    /// The machine types of the steps and of the objective itself.
    std::vector<std::int32_t> BuildRequiredMachineTypes();

    // Machine filters shared by the objective types.

    static bool MatchesMachine(MissionNode& node, const MachineRecord& record, MachineFilterKind kind,
                               std::int32_t typeId, std::int32_t featureId, std::int32_t level);
    static bool MatchesMachineOf(MissionNode& node, const Machine& machine, MachineFilterKind kind, std::int32_t typeId,
                                 std::int32_t featureId, std::int32_t level);
    static std::vector<Ref<MachineRecord>> FindMachines(MissionNode& node, MachineFilterKind kind, std::int32_t typeId,
                                                        std::int32_t featureId, std::int32_t level);
    /// Destroys the outline of a zone and, where the objective built the zone itself, takes it out of the town and
    /// forgets it.
    static void RemoveOwnedZone(std::vector<Ref<GroundMarkStrip>>& markers, Ref<Location>& zone, bool& ownsZone);

    // What an objective type overrides, in the order of their use.

    /// The class of the definition record; a type with its own record registers it and answers its class here.
    virtual std::type_index GetDataType() const { return typeid(MissionObjectiveData); }
    virtual bool IsListedByDefault() const { return true; }
    virtual bool CanReshowInfoByDefault() const { return !IsOptional(); }
    virtual bool CountsTowardProgressByDefault() const { return true; }
    /// The reward notice when the objective succeeds.
    virtual bool ShowsCompletionNotice() const { return false; }
    virtual bool RunsWhilePausedByDefault() const { return false; }
    virtual std::string GetDefaultHeading() { return {}; }
    virtual std::vector<MachineRequirement> GetRequiredFeatures() { return {}; }
    virtual std::vector<std::int32_t> GetRequiredMachineTypes() { return {}; }
    /// Completion from 0 to 1, asked every frame while active.
    virtual float EvaluateCompletion() = 0;
    /// Sets the condition up; `savedState` is the state being restored, or none. True when already complete.
    virtual bool OnActivate(const ObjectiveState* /*savedState*/) { return false; }
    virtual void OnEnd(EndKind /*kind*/) {}
    virtual void OnStop(EndKind /*kind*/) {}
    /// Run when the stage ends, after the start steps' and before the end steps'.
    virtual Routine EndRoutine(EndKind /*kind*/) { co_return; }
    virtual void OnMissionEnd(EndKind /*kind*/) {}
    virtual void OnReset() {}
    /// After a finished objective was restored from a save.
    virtual void OnRestored(const ObjectiveState& /*savedState*/) {}
    virtual bool UsesCargo() const { return false; }
    virtual CargoCounts GetUsedCargo() { return {}; }

private:
    Routine SkipRoutine(Action callback);
    /// Steps the list strictly in order; true once every step is finished or skipped.
    bool RunSteps(std::vector<Ref<MissionAction>>& steps);
    void UpdateChildren();
    void StartStepAtOnce(MissionAction& step);

    ObjectiveResult result = ObjectiveResult::None;
    ObjectiveRunState state = ObjectiveRunState::Idle;
    bool startStepsDone = false;
    bool endStepsDone = false;
    bool childrenStarted = false;
    float completion = 0;
};

} // namespace sitework
