// The hitch of a host machine: a truck's tow coupling, a loader's tool carrier.
#include "machines/coupling/host_coupling_point.h"

#include "audio/machine/machine_sound_link.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"

namespace sitework {

// Keeps the host's half of a coupling in step with the implement, which moves the host and owns
// the joint. The implement calls SetCoupled and ClearCoupled here; both update the partner, then
// tell the machine, then raise a sound. Decouple and ToggleCoupling pass the request on to the
// implement.
HostCouplingPoint::HostCouplingPoint() : soundLink(std::make_unique<MachineSoundLink>()) {}

// Defined here because the header only declares MachineSoundLink, and the unique_ptr needs the
// full type to delete it.
HostCouplingPoint::~HostCouplingPoint() = default;

bool HostCouplingPoint::CanCouple(CouplingPoint& other) {
    return !isCoupled && !other.IsCoupled() && !GetMachine().HasImplement() && !other.GetMachine().IsAttachedToHost();
}

// Not a pure query: an implement with raised supports shows a notice, starts lowering them and
// answers false.
bool HostCouplingPoint::CanDecouple() {
    return isCoupled && partner && partner->CanDecouple();
}

void HostCouplingPoint::SetCoupled(CouplingPoint& newPartner) {
    StorePartner(&newPartner);
    GetMachine().OnImplementAttached(Ref<ICouplingPoint>(&newPartner), true);
    soundLink->RaiseEvents(kCoupledSound);
}

void HostCouplingPoint::ClearCoupled(CouplingPoint& oldPartner) {
    StorePartner(nullptr);
    // The old partner comes from the parameter, as the stored one is already cleared.
    GetMachine().OnImplementAttached(Ref<ICouplingPoint>(&oldPartner), false);
    soundLink->RaiseEvents(kDecoupledSound);
}

bool HostCouplingPoint::Decouple(bool force) {
    if (!force && !CanDecouple()) {
        return false;
    }
    return partner && partner->Decouple(force);
}

void HostCouplingPoint::ToggleCoupling() {
    if (isCoupled && partner) {
        // Unforced, so with raised supports the first press lowers them and a later one lets go.
        partner->Decouple(false);
    } else if (hasCandidate && candidate) {
        candidate->Couple(*this);
    }
}

Vector3 HostCouplingPoint::GetMarkerPosition() const {
    return markerAnchor ? markerAnchor->Position() : GetTransform().Position();
}

void HostCouplingPoint::OnMachineUpdate() {
    if (isCoupled) {
        return;
    }
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        fleet->SetCouplingMarkersActive(IsEnabledInMachineState());
    }
}

void HostCouplingPoint::OnMachineLateUpdate() {
    soundLink->Update();
}

void HostCouplingPoint::DescribeFields(FieldTable<HostCouplingPoint>& fields) {
    fields.Inherit<CouplingPoint>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &HostCouplingPoint::soundLink);
    fields.Add("markerAnchor", &HostCouplingPoint::markerAnchor);
}

SITEWORK_MACHINE_PART(HostCouplingPoint);

} // namespace sitework
