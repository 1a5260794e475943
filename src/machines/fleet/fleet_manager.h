/// The manager of the machine catalogue and of the player's fleet: it spawns the owned machines when a game loads,
/// writes them into the save, hands control from one machine to another, sends machines away and clears the fleet
/// when the game is left. Machines reach it through `MachineServices` as their fleet.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/subscription.h"
#include "foundation/core/manager.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_start_entry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class FleetEconomyBridge;
class MachineProgressService;
class GameObject;
class Machine;
class Material;
class Mesh;
class ScheduledTask;
class Transform;

class FleetManager final : public Manager<FleetManager>, public IMachineFleet {
public:
    /// When the removal of a machine that is sent away runs.
    enum RemoveDelay : std::int32_t { kRemoveNow = 0, kRemoveAtEndOfFrame = 1, kRemoveNextFrame = 2 };
    /// Metres: a switch to a machine this far or farther goes behind the loading screen.
    static constexpr float kSwitchDistance = 150.0f;
    static constexpr std::string_view kContainerName = "Machines";
    /// Seconds without the player after which a machine in the world counts as idle.
    static constexpr float kIdleSeconds = 1200.0f;
    /// Hint ticks (seconds) between the tests for idle machines.
    static constexpr std::int32_t kIdlePromptInterval = 300;

    std::vector<FleetStartEntry> startFleet;
    std::vector<FleetStartEntry> alternativeFleet;
    /// The catalogue: one record a machine id. Set in content, never resized while the game runs.
    std::vector<MachineRecord> records;
    /// The resource names of the machine ids' prefabs, found under `prefabFolder`.
    std::vector<MachineIdName> machineIdNames;
    std::string prefabFolder = "machines/";
    /// Seconds between the usage accountings, also their time step.
    float accountingInterval = 10.0f;
    /// Drawn over an implement's free coupling point, and over one whose partner is in reach.
    std::shared_ptr<Mesh> markerMeshFree;
    std::shared_ptr<Mesh> markerMeshCandidate;
    std::shared_ptr<Material> markerMaterial;

    FleetManager();
    ~FleetManager() override;

    static void DescribeFields(FieldTable<FleetManager>& fields);

    // Acquiring: each is true when the request was taken; the place is a location's name.

    /// Rents the machine to the place.
    bool SpawnMachineAt(std::int32_t id, std::string_view place);
    /// Buys the machine and delivers it to the place.
    bool DeliverMachineTo(std::int32_t id, std::string_view place);
    /// A mission's machine, also beyond the fleet's limit with `ignoreLimit`.
    bool AssignMissionMachine(std::int32_t id, std::string_view place, bool ignoreLimit);
    /// A machine that belongs to a site: set up there, or moved there when it is set up already.
    bool AcquireSiteMachine(std::int32_t id, std::string_view place);
    /// Brings a machine from the depot to the place.
    bool RequestMachineAt(std::int32_t id, std::string_view place, bool ignoreLimit, bool placeFlag);

    // The fleet. The machine the player controls is `FleetManager::GetCurrentMachine()` (of `IMachineFleet`).

    FleetList& GetFleetList() { return fleetList; }
    Ref<MachineRecord> GetCurrentMachineRecord();
    int GetCurrentMachineState();
    Ref<Transform> GetMachineContainer();
    Ref<Machine> GetMachineInstance(std::int32_t id);
    bool IsOwned(std::int32_t id) { return fleetList.IsOwned(id); }

    /// Spawns the saved fleet, or the start fleet when the save holds no machine in the world; picks the
    /// controlled machine. The game's load starts it and waits for it.
    Routine CreateSpawnRoutine(bool alternative = false);
    Ref<MachineRecord> SpawnMachine(std::int32_t id, std::int32_t state, MachineSaveState* saveRecord, bool exactPose,
                                    const Vector3& position, const Quaternion& rotation);

    /// Grants machines into the depot: those of the expansion stage, or with stage 0 every one that is neither
    /// owned, hidden nor a site machine.
    void ReleaseMachine(std::int32_t stage);
    /// Repairs by the amount of condition.
    void RepairMachine(std::int32_t id, float amount);
    /// Puts the catalogue in the dealer's order: by stage, then level, then kind (driven, not driven, the second
    /// driven kind, others), then price. Only while no record is owned, since owned records are held by place;
    /// otherwise it warns and leaves the order.
    bool SortRecords();
    /// The catalogue order of `SortRecords`.
    static bool IsListedBefore(const MachineRecord& a, const MachineRecord& b);
    /// Registers the reminder of machines left standing with the hint scheduler, once.
    void ScheduleIdlePrompt();
    /// Whether a machine in the world has gone longer than `kIdleSeconds` without the player.
    bool HasIdleMachines() const;
    /// Every owned record's wear, repair and timers for one accounting interval.
    void UpdateAllRecords();
    void ReportAllUsage();

    // Control.

    /// True when the switch was made or started behind the loading screen.
    bool SwitchToMachine(Ref<Machine> target, bool force, bool skipDistanceCheck, std::function<void()> onDone = {});
    /// Hands control over at once, with no checks.
    void SetCurrentMachine(Ref<Machine> target);
    /// Switches to the next switchable machine after the controlled one.
    bool UseMachineOfRecord(bool force, bool skipDistanceCheck);
    /// The index in the world list of the next switchable machine after `index`; `index` itself when none is.
    int FindNextSwitchable(int index) const;
    /// Sends a machine away (dismissed, sold, to the depot, a rented one returned). `farSwitch` tells whether
    /// control had to go to a machine 150 m or more away.
    bool SendAway(std::int32_t id, std::int32_t mode, bool& farSwitch, std::int32_t delay = kRemoveNow);

    // IMachineFleet.

    Ref<MachineRecord> GetMachineRecord(int machineId) override { return fleetList.FindRecord(machineId); }
    Ref<Machine> ControlledMachine() override { return fleetList.current; }
    int GetCurrentMachineTypeId() override;
    Ref<Transform> GetMachineRoot() override { return GetMachineContainer(); }
    Ref<ManagerBase> GetUpdateHost() override { return this; }
    bool IsPresetMachine(int machineId) override;
    void UseMachine(int machineId) override;
    void AddCouplingMarker(const Ref<ICouplingPoint>& point) override;
    void RemoveCouplingMarker(const Ref<ICouplingPoint>& point) override;
    void SetCouplingMarkersActive(bool active) override;
    bool IsCouplingMarkersActive() const { return markersActive; }
    /// The prefab of a machine id; none for an id that no machine has.
    Ref<GameObject> LoadPrefab(std::int32_t id);

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    Routine Deactivate() override;

private:
    void SpawnStartFleet(const std::vector<FleetStartEntry>& entries);
    /// Restores the saved records; false when none of them stands in the world.
    bool RestoreSavedFleet();
    void WriteFleetSection(class DataFileSection& section);
    Routine SwitchRoutine(Ref<Machine> target, std::function<void()> onDone);
    Routine RemoveLater(std::int32_t id, std::int32_t mode, bool atEndOfFrame);
    /// Whether a machine in the world may be sent away so; else the player is told why not.
    bool MayLeaveWorld(const Ref<MachineRecord>& record, std::int32_t mode);
    /// A machine in the world that goes lets go of its host and of its implement.
    void LeaveCouplings(const MachineRecord& record, std::int32_t mode);
    /// The machine in use nearest to `from` that the player could take over, other than the record's, with its
    /// distance; none, and the distance left as it is, when there is no other.
    Ref<Machine> NearestOtherInUse(const Ref<MachineRecord>& record, const Vector3& from, float& nearestDistance) const;
    void OnInGameChanged(const struct InGameChangedArgs& args);
    Routine AccountingRoutine();
    /// Once a drawn frame while the markers are on: a turning, bobbing arrow over each free implement point.
    void DrawCouplingMarkers();

    FleetList fleetList;
    std::unique_ptr<FleetEconomyBridge> economyBridge;
    std::unique_ptr<MachineProgressService> progressService;
    Ref<Transform> container;
    Subscription saveWriter;
    Coroutine accounting;
    std::vector<Ref<ICouplingPoint>> markerPoints;
    bool markersActive = false;
    Quaternion markerRotation = Quaternion::Identity();
    Quaternion markerSpinStep = Quaternion::Euler(0.0f, 0.8f, 0.0f);
    Vector3 markerOffset = Vector3::Zero();
    std::shared_ptr<ScheduledTask> idlePromptTask;
};

} // namespace sitework
