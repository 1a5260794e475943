/// A volume in which other machines park at their own bays: the deck of a low-loader, a bay in a shed. The zone
/// knows the pose, relative to itself, at which each machine id stands; it keeps track of the machines whose bodies
/// are inside, parks one on the player's request (placed at its bay, held by the zone and frozen), lets it go again,
/// and parks the saved ones again after a load. It spawns nothing itself.
#pragma once

#include "foundation/physics/enter_exit_trigger_owner.h"
#include "machines/core/i_machine_zone.h"
#include "machines/core/machine_component.h"
#include "machines/coupling/parking_spot.h"

#include <map>
#include <vector>

namespace sitework {

struct InGameChangedArgs;
enum class TextId : std::int32_t;

class MachineSpawnZone final : public MachineComponent, public IMachineZone, public EnterExitTriggerOwner {
public:
    std::vector<ParkingSpot> spots;

    const std::vector<Ref<Machine>>& GetParkedMachines() const { return parkedMachines; }
    /// The parked machines and, after a load until the game is handed over and parks them again, those that the save
    /// holds parked here: what a job restored in between finds on the deck, as the player left it.
    std::vector<Ref<Machine>> GetParkedMachinesAsSaved() const;
    const std::vector<Ref<Machine>>& GetInsideMachines() const { return insideMachines; }
    bool IsInside(const Machine& machine) const;
    bool IsParked(const Machine& machine) const;
    bool HasUnparkedMachines() const;
    bool HasSpotFor(const Machine& machine) const;
    Ref<Machine> GetLastMachine() const { return lastMachine; }

    /// The player's action: lets a parked machine go, or parks one that is inside.
    void ToggleParking(Machine& machine);
    /// False, with a notice, when the deck holds cargo or has no bay for it; false when its bay is taken.
    bool Park(Machine& machine);
    void Release(Machine& machine) override;
    /// Every parked machine to a free spot of its location; the list stays as it is.
    void ReleaseAllToFreeSpots();

    void OnMachineEntered(Machine& machine);
    void OnMachineLeft(Machine& machine);

    void OnInitialize() override;
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;

    static void DescribeFields(FieldTable<MachineSpawnZone>& fields);

private:
    /// The machine whose own body the collider belongs to; none for its other bodies and for anything else.
    static Ref<Machine> MachineOf(Collider& collider);
    bool IsSpotTaken(Machine& machine, const Vector3& position, const Quaternion& rotation) const;
    void ShowNotice(TextId text, float seconds) const;
    void AddRestoreHandler();
    void RemoveRestoreHandler();
    void RestoreParked(const InGameChangedArgs& args);
    /// The fleet's machines of the saved ids that the load has still to park again, those that are there.
    std::vector<Ref<Machine>> PendingMachines() const;

    std::vector<Ref<Machine>> insideMachines;
    std::vector<Ref<Machine>> parkedMachines;
    std::map<std::int32_t, std::vector<ParkingSpot>> spotsById;
    Ref<Machine> lastMachine;
    std::vector<std::int32_t> pendingIds;
    bool restoreHandlerAdded = false;
};

} // namespace sitework
