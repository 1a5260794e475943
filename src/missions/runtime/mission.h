/// A mission placed in the world: the root behaviour of a mission prefab. It binds its stages to its definition,
/// starts or restores them, plays them one after another, ends with a result, keeps the progress the HUD shows and
/// a registry of the scene objects its steps create, and makes the saved state of itself.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "missions/data/mission_progress_record.h"
#include "missions/data/named_table.h"
#include "missions/runtime/end_kind.h"
#include "missions/runtime/mission_object_registry.h"
#include "missions/runtime/mission_state.h"
#include "missions/runtime/site_tile_index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class CargoManager;
class GameObject;
class GroundTile;
class JobSite;
class Location;
class MissionData;
class MissionMachineSlot;
class MissionNode;
class MissionStage;
class Transform;

class Mission : public ManagedBehaviour {
public:
    /// The definition name of the introductory mission.
    static constexpr std::string_view kIntroMissionName = "intro_mission";
    /// Stage objects are named this followed by their index.
    static constexpr std::string_view kStageObjectPrefix = "Stage";
    /// The child that holds the registered objects.
    static constexpr std::string_view kObjectContainerName = "MissionObjects";

    // Set in the prefab.

    /// The definition's editor values; the baker prepares and writes it, the manager replaces it with the loaded one.
    std::shared_ptr<MissionData> data;
    /// The stages in play order.
    std::vector<Ref<MissionStage>> stages;
    /// The machine slot takes part in stage changes and area clearing.
    bool zoneEnabled = false;
    Ref<MissionMachineSlot> zone;
    /// The world tiles of deformable ground that the mission works on, by tile index, in the order its ground
    /// objectives list their work.
    std::vector<SiteTileIndex> siteTiles;

    Mission();
    static void DescribeFields(FieldTable<Mission>& fields);

    MissionState GetState() const { return state; }
    /// Raises the mission-state channel when the state changes.
    void SetState(MissionState newState);
    /// The share of the selected stages done, 0 to 1.
    float GetProgress() const;
    float GetDone() const { return done; }
    void SetDone(float value);

    Ref<MissionStage> GetCurrentStage() const { return currentStage; }
    std::int32_t GetCurrentStageIndex() const { return currentStageIndex; }
    void SetCurrentStage(std::int32_t index);
    const std::shared_ptr<MissionData>& GetData() const { return data; }

    /// Hands every stage and objective its definition record by position. Returns false, and binds nothing, when
    /// the definition holds fewer records than the prefab has nodes.
    bool SetData(std::shared_ptr<MissionData> definition);
    void BindStages();
    void Reset();

    /// Each routine is started by the caller on the mission object. A null selection plays every stage.
    Routine CreateStartRoutine(std::optional<std::vector<std::int32_t>> selection);
    Routine CreateRestoreRoutine(MissionProgressRecord record);
    Routine CreateAdvanceRoutine();
    Routine CreateAbortRoutine(bool quiet, Action callback);
    Routine CreateCompleteRoutine(Action callback);
    /// Closes every stage, sets the result, clears the area, pays the one-time rewards and destroys the mission.
    Routine CreateEndRoutine(EndKind kind, bool quiet);

    /// Once a frame, from the mission manager.
    void Tick();

    /// Ends or completes the mission behind the loading overlay.
    void AbortBehindLoadingScreen(bool quiet, Action onShown);
    void CompleteBehindLoadingScreen(Action onShown);
    void EndCurrentStage();
    void RestartCurrentStage();

    // The registry of scene objects that steps create; registered objects live under the mission.

    // (`MissionObjectRegistry`).
    void RegisterObject(Ref<GameObject> object, const std::string& key) { objects.RegisterObject(object, key); }
    Ref<GameObject> FindObject(std::string_view key) const { return objects.FindObject(key); }
    std::string GetObjectKey(const Ref<GameObject>& object) const { return objects.GetObjectKey(object); }
    bool IsObjectRegistered(const Ref<GameObject>& object) const { return objects.IsObjectRegistered(object); }
    std::string AcquireObject(Ref<GameObject> object) { return objects.AcquireObject(object); }
    void ReleaseObject(const Ref<GameObject>& object, bool force, bool destroy) {
        objects.ReleaseObject(object, force, destroy);
    }
    void ReleaseKey(std::string_view key, bool destroy) { objects.ReleaseKey(key, destroy); }
    void ClearObjects() { objects.ClearObjects(); }
    Ref<Transform> GetObjectContainer() { return objects.GetObjectContainer(); }

    std::int32_t GetTotalPayment() const;
    /// Seconds: the sum of the stages' timers.
    float GetTotalTime() const;
    CargoCounts GetUsedCargo() const;
    Ref<MissionNode> FindNode(std::string_view name, bool includeSteps) const;
    /// The root layers of the site's ground tiles, in `siteTiles` order (none for a tile that is not loaded); without
    /// that list, the root tiles whose centre lies in the mission's area, in the order of their keys.
    std::vector<GroundTile*> GetSiteTiles() const;
    bool HasAreaCargoSlots() const;
    bool IsIntroMission() const;
    /// The tutorial that a worn machine offers.
    bool IsTutorialMission() const;
    void RemoveMissionCargo();
    /// The expansion stage the mission is played in.
    std::int32_t GetLocationKind() const;
    /// Moves foreign machines out of the area and tidies its cargo. The mission must have an area.
    void ClearArea(bool removeOwnCargo, bool removeLooseCargo, const Vector3& position);
    MissionProgressRecord MakeState() const;
    /// Builds the definition from the prefab: the identifiers, then the stage and objective records in node order.
    /// The baker runs it to write the mission's definition file.
    void PrepareData();

    // The site the mission occupies: its location is the area, the navigation target and the spawn-pose list.

    Ref<Location> GetArea() const { return area; }
    void SetArea(Ref<Location> location) { area = location; }
    const std::string& GetSiteName() const { return siteName; }
    void SetSiteName(std::string name) { siteName = std::move(name); }
    /// The job site the mission runs on, when its site is one; its tiles are then the site's tiles.
    Ref<JobSite> GetJobSite() const { return jobSite; }
    void SetJobSite(Ref<JobSite> site) { jobSite = site; }

    std::int32_t startMachineId = 0;   // fleet record id of the machine controlled at the start
    std::int32_t missionMachineId = 0; // fleet record id of the machine chosen for the mission; 0 for none

private:
    /// The machines in the area, but those parked, are moved out near `position`.
    void MoveMachinesOut(const Vector3& position);
    /// The cargo in the area: the job's own goes when `removeOwnCargo`, another job's loose cargo moves to a place of
    /// the job's kind, and loose cargo of no job goes when `removeLooseCargo`, or else takes a free place in the area
    /// where one is left.
    void TidyCargo(CargoManager& cargo, bool removeOwnCargo, bool removeLooseCargo);
    /// The job's site, when it ran on one, is free again or done, and its ground goes.
    void LeaveJobSite(EndKind kind);
    /// The achievements of a completed job; gives the outcome that the statistics are told: every stage completed, or
    /// some failed or only partly done.
    int AwardCompletion();
    /// The end as the player sees it: the result, the rewards or the failure on the record.
    void TellPlayerOfEnd(EndKind kind);
    /// The site's cell is baked again, so that its ground takes the shadows of the job's scenery.
    void QueueSiteBake() const;
    /// Sends the share done and the current stage's ratio to the HUD's bars.
    void ShowProgress() const;

    MissionState state = MissionState::Prepared;
    std::string siteName;
    Ref<Location> area;
    Ref<JobSite> jobSite;
    Ref<MissionStage> currentStage;
    std::int32_t currentStageIndex = -1;
    std::vector<std::int32_t> selectedStages;
    MissionObjectRegistry objects{*this};
    float totalWeight = 0;
    float done = 0;
    bool updatesSuspended = false;
    bool advancing = false;
};

} // namespace sitework
