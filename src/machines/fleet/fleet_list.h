/// The player's fleet as lists: the records whose machine stands in the world, in spawn order, those at the depot,
/// and the machine the player controls. The records themselves belong to the fleet manager's catalogue.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"
#include "engine_api/system/engine_static.h"
#include "machines/core/machine_record.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Location;
class Machine;
class Transform;

class FleetList {
public:
    /// Most machines that stand in the world at once.
    static constexpr int kMaxInWorld = 10;
    /// Seconds that a placement toast shows.
    static constexpr float kToastSeconds = 2.0f;
    /// Placement modes of a spot search: a machine that comes to a place, and one put back at its site.
    static constexpr int kAcquirePlacement = 6;
    static constexpr int kSitePlacement = 7;
    /// How a record leaves the world; any other value dismisses it.
    enum RemoveKind : std::int32_t { kDismiss = 1, kSell = 2, kToDepot = 3, kReturnRented = 4 };
    /// How a record comes into the world; its state afterwards is the same number.
    enum AcquireKind : std::int32_t { kRent = 1, kPurchase = 2, kMission = 4, kSite = 5 };

    /// Gives the prefab of a machine id; unset when there is none.
    using PrefabSource = std::function<Ref<GameObject>(std::int32_t id)>;

    FleetList() = default;
    FleetList(std::vector<MachineRecord>* records, PrefabSource prefabs, std::function<Ref<Transform>()> container);

    std::vector<Ref<MachineRecord>> inWorld;
    std::vector<Ref<MachineRecord>> atDepot;
    Ref<Machine> current;

    /// The catalogue's record of the id; unset for an id that no record has, with an error for id 0.
    Ref<MachineRecord> FindRecord(std::int32_t id) const;
    bool IsOwned(std::int32_t id) const;
    Ref<Machine> GetMachineInWorld(std::int32_t id) const;
    int CountInWorld() const;
    bool CanAddMachine() const { return CountInWorld() < kMaxInWorld; }
    /// With `showMessage`, a refusal tells the player that the fleet is full.
    bool CanAddMachine(bool showMessage) const;

    /// Spawns the machine of the id in the given state; unset when the id or its prefab is unknown.
    Ref<MachineRecord> Spawn(std::int32_t id, std::int32_t state, MachineSaveState* saveRecord, bool exactPose,
                             const Vector3& position, const Quaternion& rotation);
    Ref<MachineRecord> SpawnFromRecord(MachineSaveState& saveRecord, bool exactPose);
    /// Puts a record at the depot without spawning it.
    void AddToDepot(MachineRecord& record);

    /// Rents, buys, assigns or sets up a machine at a place (a location's name). False, with nothing spawned and
    /// nothing charged, when the record is owned already, the fleet is full, or the place or a spot in it is missing.
    bool Acquire(std::int32_t id, std::int32_t kind, std::string_view place, bool placeFlag);
    /// Repairs a machine in the world or at the depot by `amount` of condition and charges the repair.
    void Repair(std::int32_t id, float amount);

    /// Takes the record's machine out of the world: to the depot, sold, returned or dismissed.
    void Remove(std::int32_t id, std::int32_t kind);
    /// The jobs offered for owned machines follow the fleet: called when a machine is bought, rented or sold.
    static void RefreshMachineJobs();
    /// Set by the job offers while they live: replaces the jobs offered for owned machines.
    static EngineStatic<Delegate<void()>> machineJobsRefresh;
    /// A machine that leaves the world: what its load beds hold is sold for the player (unless it is the running
    /// mission's machine, or neither rented nor owned), and the beds are emptied. Answers the money paid.
    std::int32_t SellMachineLoads(MachineRecord& record, std::int32_t kind);
    /// Sets a machine just spawned for a place on a free spot there; without one the player is told, and the
    /// machine leaves again by `removeKind`.
    bool PlaceOrRemove(MachineRecord& record, const Ref<Location>& location, bool placeFlag, std::int32_t removeKind);
    /// The location called `place`; none, with the error logged for machine `id`, where there is no such place.
    static Ref<Location> FindPlace(std::string_view place, std::int32_t id);
    /// Every record back to not owned, its machine despawned; both lists emptied.
    void ResetAll();

private:
    std::vector<MachineRecord>* records = nullptr;
    PrefabSource prefabs;
    std::function<Ref<Transform>()> container;
};

} // namespace sitework
