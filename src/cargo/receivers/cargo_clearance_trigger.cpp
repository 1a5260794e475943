// Keeps a blocking collider off after an attach point let its piece go, until that same piece has left the trigger
// volume, so that the released piece does not jam in the collider it was dropped through.
#include "cargo/receivers/cargo_clearance_trigger.h"

#include "cargo/piece/cargo_component.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void CargoClearanceTrigger::DisableBlockingCollider() {
    if (blockingCollider) {
        blockingCollider->SetEnabled(false);
    }
}

void CargoClearanceTrigger::OnTriggerEnter(Collider& other) {
    if (tracking) {
        return;
    }
    if (const Ref<CargoComponent> piece = other.GetComponent<CargoComponent>()) {
        tracking = true;
        trackedCargoId = piece->GetId();
    }
}

void CargoClearanceTrigger::OnTriggerExit(Collider& other) {
    if (!tracking) {
        return;
    }
    const Ref<CargoComponent> piece = other.GetComponent<CargoComponent>();
    if (!piece || piece->GetId() != trackedCargoId) {
        return;
    }
    tracking = false;
    trackedCargoId.clear();
    if (blockingCollider) {
        blockingCollider->SetEnabled(true);
    }
}

void CargoClearanceTrigger::DescribeFields(FieldTable<CargoClearanceTrigger>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("blockingCollider", &CargoClearanceTrigger::blockingCollider);
}

SITEWORK_MACHINE_PART(CargoClearanceTrigger);

} // namespace sitework
