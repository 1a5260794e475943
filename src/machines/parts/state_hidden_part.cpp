// A piece of a machine that is shown in every machine state but the idle one: a working lamp, a dust guard.
#include "machines/parts/state_hidden_part.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

namespace sitework {

void StateHiddenPart::Hide() {
    GetGameObject().SetActive(false);
}

void StateHiddenPart::OnInitialize() {
    OnMachineStateChanged(0, GetMachine().GetState());
}

void StateHiddenPart::OnMachineStateChanged(int /*oldState*/, int newState) {
    GetGameObject().SetActive(newState != Machine::kIdle);
}

void StateHiddenPart::DescribeFields(FieldTable<StateHiddenPart>& fields) {
    fields.Inherit<MachineComponent>();
}

SITEWORK_MACHINE_PART(StateHiddenPart);

} // namespace sitework
