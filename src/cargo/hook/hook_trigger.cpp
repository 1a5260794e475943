#include "cargo/hook/hook_trigger.h"

#include "cargo/hook/crane_hook.h"
#include "cargo/piece/cargo_component.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

namespace sitework {

void HookTrigger::OnInitialize() {
    GetGameObject().SetLayer(kHookTriggerLayer);
    SetKindHandlerActive(true);
}

Ref<CargoComponent> HookTrigger::FreePieceOf(Collider& other) const {
    if (!crane || !crane->GetMachineRef() || !crane->GetMachine().IsActive() ||
        other.GetGameObject().Tag() == kIgnoredTag) {
        return nullptr;
    }
    const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>();
    return piece && piece->IsFree() ? piece : Ref<CargoComponent>();
}

void HookTrigger::HandleEnter(Collider& other) {
    if (const Ref<CargoComponent> piece = FreePieceOf(other)) {
        crane->SetCandidate(*piece);
    }
}

void HookTrigger::HandleExit(Collider& other) {
    if (const Ref<CargoComponent> piece = FreePieceOf(other)) {
        crane->ClearCandidate(*piece);
    }
}

void HookTrigger::DescribeFields(FieldTable<HookTrigger>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("crane", &HookTrigger::crane);
}

SITEWORK_MACHINE_PART(HookTrigger);

} // namespace sitework
