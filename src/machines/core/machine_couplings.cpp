// Keeps what a machine is hitched to and its support legs, and tells both sides when a coupling takes or lets go.
#include "machines/core/machine_couplings.h"

#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/i_coupling_point.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_zone.h"
#include "machines/core/i_state_object_group.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"
#include "texts/machines.h"

#include <vector>

namespace sitework {

namespace {
// Each hitch is kept twice, as a reference to a coupling point and as a bit in one mask, and the
// implement and host setters write both together. Notices from the coupling points go through
// those setters, which also decide when the machine counts as free again. Deployed support legs
// build on this state: they freeze the machine, are reported to the host's coupling and can make
// the host's CanDrive answer false.
constexpr int kFree = Machine::kFree;
constexpr int kHasImplement = Machine::kHasImplement;
constexpr int kOnHost = Machine::kOnHost;
constexpr int kCarried = Machine::kCarried;
} // namespace

bool MachineCouplings::HasImplement() const {
    return (flags & kHasImplement) != 0;
}

// Follows the reference and not the mask, and gives an empty one when no coupling point is set.
Ref<Machine> MachineCouplings::GetImplement() const {
    return implementCoupling ? implementCoupling->OwnerMachine() : Ref<Machine>();
}

bool MachineCouplings::IsAttachedToHost() const {
    return (flags & kOnHost) != 0;
}

Ref<Machine> MachineCouplings::GetHost() const {
    return hostCoupling ? hostCoupling->OwnerMachine() : Ref<Machine>();
}

// Leaves the host bit alone, so a machine in the middle of a chain can gain or lose its implement
// and still count as hung on its host.
void MachineCouplings::SetImplementCoupling(Ref<ICouplingPoint> point) {
    implementCoupling = point;
    if (point) {
        flags = (flags & ~(kFree | kHasImplement)) | kHasImplement;
    } else {
        flags &= ~kHasImplement;
        // Free comes back only when neither hitch is left: with the implement and host bits both
        // set, dropping the implement leaves just the host bit.
        if (!(flags & kOnHost)) {
            flags = (flags & ~(kFree | kHasImplement)) | kFree;
        }
    }
}

void MachineCouplings::SetHostCoupling(Ref<ICouplingPoint> point) {
    hostCoupling = point;
    if (point) {
        flags = (flags & ~kFree) | kOnHost;
    } else {
        flags &= ~kOnHost;
        if (!(flags & kHasImplement)) {
            flags = (flags & ~kOnHost) | kFree;
        }
    }
}

// Assigns the whole mask instead of one bit, so implement and host bits set earlier are not kept;
// the coupling references stay as they were.
void MachineCouplings::SetCarried(bool carried) {
    isCarried = carried;
    flags = carried ? kCarried : kFree;
}

void MachineCouplings::OnAttachedToHost(Ref<ICouplingPoint> hostPoint, bool attached) {
    const Ref<Machine> host = hostPoint ? hostPoint->OwnerMachine() : Ref<Machine>();
    if (attached) {
        // The host is stored before Activate, so whatever activation runs can already ask for it.
        SetHostCoupling(hostPoint);
        machine.Activate();
        const MachinePartRegistry& parts = machine.Parts();
        // Only an implement takes over its host's group value, and only when both machines have a
        // state object group.
        if (machine.GetControlKind() == Machine::kImplement && host && parts.HasStateObjectGroup() &&
            host->Parts().HasStateObjectGroup() && parts.StateObjectGroup() && host->Parts().StateObjectGroup()) {
            parts.StateObjectGroup()->SetGroupValue(host->Parts().StateObjectGroup()->GetGroupValue());
        }
        EventChannelRegistry::MachineCoupled.Raise(&machine, MachineCoupledArgs(host, &machine, true));
        return;
    }
    // Raised before the coupling is cleared, so listeners can still reach the host through this
    // machine.
    EventChannelRegistry::MachineCoupled.Raise(&machine, MachineCoupledArgs(host, &machine, false));
    // A release from a point other than the stored one must not undo the present hitch, so it is
    // only logged.
    if (hostCoupling == hostPoint) {
        machine.Deactivate();
        SetHostCoupling(nullptr);
    } else {
        Log::Warning(machine.GetGameObject(), "Machine {} was released from a host it did not hang on",
                     machine.GetRecord()->id);
    }
}

void MachineCouplings::OnImplementAttached(Ref<ICouplingPoint> implementPoint, bool attached) {
    if (attached) {
        SetImplementCoupling(implementPoint);
    } else if (implementCoupling != implementPoint) {
        Log::Warning(machine.GetGameObject(), "Machine {} lost an implement that it did not hold",
                     machine.GetRecord()->id);
    } else {
        SetImplementCoupling(nullptr);
    }
}

bool MachineCouplings::CanDrive() const {
    // An exact comparison: a machine that has an implement and also hangs on a host carries both
    // bits, so it gets true here without a look at any legs.
    if (flags != kHasImplement) {
        return true;
    }
    const Ref<Machine> implement = GetImplement();
    return !(implement && implement->hasSupportParts && implement->IsSupportDeployed());
}

void MachineCouplings::SetSupportDeployed(bool deployed, bool notify) {
    // A repeated call with the same value stops here, so the host is not told twice and the legs
    // are not toggled back.
    if (deployed == supportDeployed) {
        return;
    }
    supportDeployed = deployed;
    machine.SetFrozen(deployed);
    // Raising the legs only changes the flag and the freeze; the steps below belong to lowering
    // them in play.
    if (GameFlags::IsInGame() && deployed) {
        if (IsAttachedToHost() && hostCoupling) {
            if (const Ref<Machine> host = GetHost(); host && host->GetImplementCoupling()) {
                host->GetImplementCoupling()->OnImplementSupportsDeployed();
            }
        } else if (machine.HasSelectableStates()) {
            // The support parts are toggled directly only when the machine could not cycle to
            // another state.
            if (!machine.CycleState()) {
                ToggleSupportParts();
            }
        }
    }
    if (machine.IsActive() && notify) {
        machine.ShowToast(Localization::GetText(text::kSupportsDeployed), -2, IMachineHud::kSoundStyle, 1.0f);
    }
}

void MachineCouplings::ToggleSupportParts() {
    if (!machine.hasSupportParts) {
        return;
    }
    // Walks a copy, because a part that registers or unregisters while it toggles would change the
    // registry's own list under the loop.
    for (const Ref<IJointedPart>& part : std::vector<Ref<IJointedPart>>(machine.Parts().ToggleParts())) {
        if (part) {
            part->ToggleBetweenPositions();
        }
    }
}

void MachineCouplings::BlockDriveWhileSupportsMove(bool alsoHost) {
    if (!machine.hasSupportParts || supportDeployed) {
        return;
    }
    for (const Ref<IJointedPart>& part : machine.Parts().ToggleParts()) {
        // One moving part is enough, so the search ends at the first. The block is only ever set
        // here, not lifted.
        if (part && part->HasActiveInput() && !part->IsSkippedForDriveBlock()) {
            machine.SetDriveBlocked(true);
            if (alsoHost && IsAttachedToHost()) {
                if (const Ref<Machine> host = GetHost()) {
                    host->SetDriveBlocked(true);
                }
            }
            return;
        }
    }
}

void MachineCouplings::SetLinkedZone(Ref<IMachineZone> zone) {
    linkedZone = zone;
    hasLinkedZone = static_cast<bool>(zone);
}

// The flag is written together with the reference, and an empty attachment clears both.
void MachineCouplings::SetCarriedAttachment(Ref<ICarrierAttachment> attachment) {
    carriedAttachment = attachment;
    carriesMachine = static_cast<bool>(attachment);
}

// The attachment is known only by its interface, so the cast finds the machine component behind
// it; an attachment that is no such component gives an empty result.
Ref<Machine> MachineCouplings::CarriedMachine() const {
    auto* part = carriesMachine ? dynamic_cast<MachineComponent*>(carriedAttachment.Get()) : nullptr;
    return part ? part->GetMachineRef() : Ref<Machine>();
}

void MachineCouplings::EnsureCarrierHandle() {
    // A machine meant to carry others names its own handle, with where a carried machine is set down; any other
    // gets a plain one on its body, which moves with it: the machine's root stays where it was last placed, and a
    // machine recovered on the way would be set down there.
    if (!carrierHandle) {
        carrierHandle = machine.GetComponentInChildren<CarrierHandle>(true);
    }
    if (!carrierHandle) {
        carrierHandle = machine.GetBodyTransform().GetGameObject().AddComponent<CarrierHandle>();
    }
    // A handle that already names a carrier keeps it; only an unset one is pointed at this
    // machine.
    if (!carrierHandle->carrier) {
        carrierHandle->carrier = &machine;
    }
}

} // namespace sitework
