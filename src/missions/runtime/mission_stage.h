/// One stage of a mission: it begins its objective trees, polls them every frame, decides when the stage is over and
/// with which outcome, pays money and experience for what each objective completed, loads the stage's scenery, and
/// can be ended at once, restarted, saved and restored. It keeps the stage's share of the mission progress.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "foundation/math/pose_value.h"
#include "missions/data/mission_stage_data.h"
#include "missions/data/named_table.h"
#include "missions/data/stage_progress_record.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission_node.h"
#include "missions/runtime/mission_stage_state.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
struct MissionProgressRecord;

class MissionStage : public MissionNode {
public:
    /// Scenery prefabs are found at this prefix, the mission name, the separator and the stage index.
    static constexpr std::string_view kSceneryPrefix = "missions/scenery/";
    static constexpr std::string_view kScenerySeparator = "_";
    /// Generated stage names start with this.
    static constexpr std::string_view kIdentifierPrefix = "stage";

    // Set in the prefab.

    /// The definition's editor values until the mission binds the loaded record.
    std::shared_ptr<MissionStageData> data;
    float weight = 1.0f; // the stage's share of the mission progress
    std::int32_t musicCategory = 1;
    /// Spawn poses, local to the mission object until resolved.
    std::vector<PoseValue> spawnPoints;
    std::vector<Ref<MissionObjective>> topObjectives;

    MissionStage();
    static void DescribeFields(FieldTable<MissionStage>& fields);

    std::string GetName() override;
    MissionNodeKind GetNodeKind() const override { return MissionNodeKind::Stage; }

    MissionStageState GetState() const { return state; }
    /// Raises the stage-state channel when the state changes.
    void SetState(MissionStageState newState);
    void SetStageIndex(std::int32_t index) { stageIndex = index; }
    bool IsEnding() const { return ending; }

    void Begin(Ref<Mission> mission, bool restart);
    /// Once a frame from the mission while the stage is not over.
    void Poll();
    void CollectObjectives();
    const std::vector<Ref<MissionObjective>>& GetListedRequiredObjectives();
    const std::vector<Ref<MissionObjective>>& GetAllObjectives() const { return allObjectives; }
    const std::vector<Ref<MissionObjective>>& GetListedObjectives() const { return listedObjectives; }

    Routine CreateEndRoutine(EndKind kind, bool quiet);
    /// Ends the stage at once (kind 3), then calls back; with an end already running, only calls back.
    void EndNow(Action callback, bool quiet);
    Routine CreateEndNowRoutine(Action callback, bool quiet);
    void Restart(Action callback);
    Routine CreateMissionEndRoutine(EndKind kind);
    Routine CreateRestoreRoutine(MissionProgressRecord missionRecord, StageProgressRecord stageRecord);
    void Reset();

    std::int32_t GetEarnedMoney() const;
    /// The share of each objective's experience that its completion has earned; the cargo that the mission brings
    /// along takes nothing off it.
    std::int32_t GetEarnedXp();
    /// The stage was running when its mission was aborted: it ended without paying what it had earned.
    bool EndedUnpaid() const { return endedUnpaid; }
    float GetProgressSum() const { return progressSum; }
    void SetProgressSum(float sum);
    float GetStageRatio() const;

    std::vector<Ref<MissionObjective>>& GetWatchList() { return watchList; }
    CargoCounts GetUsedCargo() const;
    Ref<MissionObjective> FindObjectiveByName(std::string_view name);
    Ref<MissionNode> FindNode(std::string_view name, bool includeSteps);
    void ResolveSpawnPoints();
    void LoadScenery();
    Ref<GameObject> GetSceneryInstance() const { return sceneryInstance; }

    StageProgressRecord MakeState() const;
    NamedTable<std::shared_ptr<ObjectiveState>> MakeObjectiveStates() const;

    void CollectInto(std::vector<Ref<MissionObjective>>& into);
    void AssignIdentifiers(bool force, bool recurse);
    void PrepareData();

private:
    Routine RestartRoutine(Action callback);
    /// The state that the stage ends in, by how it ends and what its required objectives reached.
    void SetEndState(EndKind kind);
    /// The stage's earnings go to the company, and the player is shown them before a further stage.
    void PayOut(EndKind kind, const Ref<Mission>& mission);
    /// Tells the usage statistics how a stage that ended now or ran its required objectives out ended.
    void ReportEnded(EndKind kind, const Mission& mission);

    std::int32_t stageIndex = 0;
    float progressSum = 0;
    MissionStageState state = MissionStageState::Idle;
    Ref<GameObject> sceneryInstance;
    bool spawnPointsResolved = false;
    std::int32_t savedMissionMachineId = 0;
    std::vector<Ref<MissionObjective>> watchList;
    std::vector<Ref<MissionObjective>> listedObjectives;
    std::vector<Ref<MissionObjective>> listedRequiredObjectives;
    std::vector<Ref<MissionObjective>> allObjectives;
    std::int32_t progressCount = 0;
    bool ending = false;
    bool endedUnpaid = false;
    bool restarting = false;
};

} // namespace sitework
