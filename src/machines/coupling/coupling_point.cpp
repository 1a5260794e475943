// One half of a hitch: the point on a host (truck, tractor, loader) or on an implement (trailer, tool) at which the two
// machines hang together.
#include "machines/coupling/coupling_point.h"

#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/coupling_point_state.h"

namespace sitework {

// Keeps two ties between points: a candidate, which Link sets on both sides and Unlink clears, and
// a partner, which the derived sides store through StorePartner once they couple. The candidate is
// never saved; the partner is written as a machine id and a point id. On loading, the partner is
// looked up by these ids and the implement side couples afresh, so the joint is made again and not
// restored.
void CouplingPoint::OnInitialize() {
    if (!body) {
        // Set-up goes on without a body; the implement's `Couple` later refuses a pair in which
        // either body is missing.
        Log::Error(GetGameObject(), "The coupling point {} has no body to hold the joint", GetGameObject().Name());
    }
    localPosition = GetTransform().LocalPosition();
}

void CouplingPoint::OnMachineDestroyed() {
    // A destroyed trigger sends no exit: the partner's candidate would outlive this machine.
    if (candidate) {
        Unlink(*candidate);
    }
}

void CouplingPoint::Link(CouplingPoint& other) {
    if (!CanCouple(other)) {
        return;
    }
    candidate = other;
    hasCandidate = true;
    other.candidate = this;
    other.hasCandidate = true;
}

void CouplingPoint::Unlink(CouplingPoint& other) {
    if (!candidate || candidate.Get() != &other) {
        return;
    }
    candidate = nullptr;
    hasCandidate = false;
    // The other point may have linked to a third one since; its newer candidate must survive.
    if (other.candidate.Get() == this) {
        other.candidate = nullptr;
        other.hasCandidate = false;
    }
}

void CouplingPoint::StorePartner(CouplingPoint* newPartner) {
    partner = newPartner;
    isCoupled = newPartner != nullptr;
}

// Distance along z from the point to the box face at its own end, negative when the point sticks
// out. With size 6 and centre 0.5 the faces lie at 3.5 and -2.5, so a front point at 3 and a rear
// point at -2 both give 0.5.
float CouplingPoint::GetInset() const {
    const Machine& machine = GetMachine();
    if (!machine.boundsCollider) {
        return 0;
    }
    const Vector3 size = machine.boundsCollider->Size();
    const Vector3 centre = machine.boundsCollider->Center();
    const float z = machine.GetBodyTransform().InverseTransformPoint(GetTransform().Position()).z;
    return end == kFront ? size.z / 2 + centre.z - z : size.z / 2 - centre.z + z;
}

void CouplingPoint::WriteSaveState() {
    auto state = std::make_shared<CouplingPointState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    if (isCoupled && partner) {
        const Ref<MachineRecord> record = partner->GetMachine().GetRecord();
        // A partner without a record is saved as id 0, which loads as a free point.
        state->partnerMachineId = record ? record->id : 0;
        state->partnerPointId = static_cast<std::uint32_t>(partner->id);
    }
}

void CouplingPoint::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const CouplingPointState*>(saveState.get());
    if (!state || state->partnerMachineId == 0) {
        return;
    }
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    const Ref<MachineRecord> partnerRecord = fleet ? fleet->GetMachineRecord(state->partnerMachineId) : nullptr;
    // The partner may not be spawned yet; its own load then finds this machine and makes the pair.
    if (!partnerRecord || !partnerRecord->IsInWorld() || !partnerRecord->machine) {
        return;
    }
    const Ref<MachineRecord> ownRecord = GetMachine().GetRecord();
    Log::Info("Machine {} couples again to point {} of machine {}", ownRecord ? ownRecord->id : 0,
              state->partnerPointId, state->partnerMachineId);
    const Ref<MachineComponent> found =
        partnerRecord->machine->Parts().FindById(static_cast<int>(state->partnerPointId), true);
    auto* partnerPoint = dynamic_cast<CouplingPoint*>(found.Get());
    if (!partnerPoint) {
        return;
    }
    // Both machines saved the pair; whichever loads second is refused by `CanCouple`.
    if (IsImplementSide()) {
        Couple(*partnerPoint);
    } else {
        // The host's `Couple` does nothing but return true, so the call must go to the implement.
        partnerPoint->Couple(*this);
    }
}

void CouplingPoint::DescribeFields(FieldTable<CouplingPoint>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("end", &CouplingPoint::end);
    fields.Add("body", &CouplingPoint::body);
}

} // namespace sitework
