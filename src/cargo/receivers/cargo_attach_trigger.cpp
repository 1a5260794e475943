// The reach of a single-load attach point: a trigger volume on the cargo trigger layer that offers the free pieces
// entering it to the point it serves, and withdraws them as they leave, while its machine is in play.
#include "cargo/receivers/cargo_attach_trigger.h"

#include "cargo/piece/cargo_component.h"
#include "cargo/receivers/cargo_attach_point.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

#include <stdexcept>

namespace sitework {

void CargoAttachTrigger::OnInitialize() {
    GetGameObject().SetLayer(kCargoTriggerLayer);
    SetKindHandlerActive(true);
}

void CargoAttachTrigger::HandleStay(Collider& /*other*/) {
    throw std::logic_error("An attach trigger reports no stay");
}

Ref<CargoComponent> CargoAttachTrigger::FreePieceOf(Collider& other) const {
    const Ref<Machine> machine = GetMachineRef();
    if (!machine || !machine->IsActive() || !attachPoint) {
        return nullptr;
    }
    const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>();
    return piece && piece->IsFree() ? piece : Ref<CargoComponent>();
}

void CargoAttachTrigger::HandleEnter(Collider& other) {
    if (const Ref<CargoComponent> piece = FreePieceOf(other)) {
        attachPoint->SetCandidate(*piece);
    }
}

void CargoAttachTrigger::HandleExit(Collider& other) {
    if (const Ref<CargoComponent> piece = FreePieceOf(other)) {
        attachPoint->ClearCandidate(*piece);
    }
}

void CargoAttachTrigger::DescribeFields(FieldTable<CargoAttachTrigger>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("attachPoint", &CargoAttachTrigger::attachPoint);
}

SITEWORK_MACHINE_PART(CargoAttachTrigger);

} // namespace sitework
