/// What a machine is hitched to: the implement on its coupling, the host it hangs on, the carrier it rides or the
/// machine it carries, the zone it is bound to, and the support legs an implement or a crane stands on to work.
#pragma once

#include "engine_api/objects/ref.h"
#include "machines/core/machine_state.h"

namespace sitework {

class CarrierHandle;
class ICarrierAttachment;
class ICouplingPoint;
class IMachineZone;
class Machine;

class MachineCouplings {
public:
    explicit MachineCouplings(Machine& owner) : machine(owner) {}
    MachineCouplings(const MachineCouplings&) = delete;
    MachineCouplings& operator=(const MachineCouplings&) = delete;

    bool HasImplement() const;
    Ref<Machine> GetImplement() const;
    bool IsAttachedToHost() const;
    Ref<Machine> GetHost() const;
    void SetImplementCoupling(Ref<ICouplingPoint> point);
    void SetHostCoupling(Ref<ICouplingPoint> point);
    void SetCarried(bool carried);
    /// The host's coupling took or let go of this machine.
    void OnAttachedToHost(Ref<ICouplingPoint> hostPoint, bool attached);
    /// This machine's coupling took or let go of an implement.
    void OnImplementAttached(Ref<ICouplingPoint> implementPoint, bool attached);
    /// False while the implement stands on its deployed support legs.
    bool CanDrive() const;
    void SetSupportDeployed(bool deployed, bool notify);
    void ToggleSupportParts();
    /// The support parts are up and a toggle part moves: the drive is held, and `alsoHost` holds the host's too.
    void BlockDriveWhileSupportsMove(bool alsoHost);
    void SetLinkedZone(Ref<IMachineZone> zone);
    void SetCarriedAttachment(Ref<ICarrierAttachment> attachment);
    /// The handle a carrier offers; made on the machine when the prefab has none.
    void EnsureCarrierHandle();

    int Flags() const { return flags; }
    Ref<ICouplingPoint> ImplementCoupling() const { return implementCoupling; }
    Ref<ICouplingPoint> HostCoupling() const { return hostCoupling; }
    bool IsSupportDeployed() const { return supportDeployed; }
    bool IsCarried() const { return isCarried; }
    bool CarriesMachine() const { return carriesMachine; }
    Ref<ICarrierAttachment> CarriedAttachment() const { return carriedAttachment; }
    /// The machine that this carrier carries, whose attachment part follows it; none when it carries none.
    Ref<Machine> CarriedMachine() const;
    Ref<CarrierHandle> Handle() const { return carrierHandle; }
    bool HasLinkedZone() const { return hasLinkedZone; }
    Ref<IMachineZone> LinkedZone() const { return linkedZone; }

private:
    Machine& machine;
    int flags = static_cast<int>(MachineCoupling::Free);
    Ref<ICouplingPoint> implementCoupling;
    Ref<ICouplingPoint> hostCoupling;
    bool supportDeployed = false;
    bool isCarried = false;
    Ref<ICarrierAttachment> carriedAttachment;
    bool carriesMachine = false;
    Ref<CarrierHandle> carrierHandle;
    Ref<IMachineZone> linkedZone;
    bool hasLinkedZone = false;
};

} // namespace sitework
