/// What a machine and its record ask of the fleet that holds them. The fleet manager implements it and puts itself
/// into `MachineServices` while it lives.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class ICouplingPoint;
class Machine;
class MachineRecord;
class ManagerBase;
class Transform;

class IMachineFleet {
public:
    virtual ~IMachineFleet() = default;

    /// The fleet's record of a machine id; unset for an id it does not hold.
    virtual Ref<MachineRecord> GetMachineRecord(int machineId) = 0;
    /// The machine the player controls, or none, as the fleet in `MachineServices` answers; none without a fleet.
    /// Every system asks this (the fleet manager's `FleetManager::GetCurrentMachine()`), never a fleet of its own.
    static Ref<Machine> GetCurrentMachine();

    /// This fleet's controlled machine.
    virtual Ref<Machine> ControlledMachine() = 0;
    virtual int GetCurrentMachineTypeId() = 0;
    /// The parent of every machine that stands free in the world.
    virtual Ref<Transform> GetMachineRoot() = 0;
    /// The manager whose update channels tick the active machines.
    virtual Ref<ManagerBase> GetUpdateHost() = 0;
    /// Whether the starting fleet holds this machine id.
    virtual bool IsPresetMachine(int machineId) = 0;
    /// Brings a machine into play for the player (a site machine called to its site).
    virtual void UseMachine(int machineId) = 0;

    // The markers over the free coupling points of implements, shown while the controlled host could couple. A fleet
    // that draws no markers ignores these.
    virtual void AddCouplingMarker(const Ref<ICouplingPoint>& /*point*/) {}
    virtual void RemoveCouplingMarker(const Ref<ICouplingPoint>& /*point*/) {}
    virtual void SetCouplingMarkersActive(bool /*active*/) {}
};

} // namespace sitework
