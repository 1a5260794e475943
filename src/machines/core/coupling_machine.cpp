#include "machines/core/coupling_machine.h"

#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine_component.h"

namespace sitework {

void CouplingMachine::DescribeFields(FieldTable<CouplingMachine>& fields) {
    fields.Inherit<Machine>();
}

void CouplingMachine::ResolveBody() {
    if (!mainPart) {
        Log::Warning(GetGameObject(), "{} has no main part", GetGameObject().Name());
        return;
    }
    SetBody(mainPart->GetTransform(), mainPart->GetComponent<Rigidbody>());
}

bool CouplingMachine::IsDriveBlocked() const {
    const Ref<Machine> host = IsAttachedToHost() ? GetHost() : Ref<Machine>();
    return host && host->IsDriveBlocked();
}

void CouplingMachine::SetDriveBlocked(bool blocked) {
    if (const Ref<Machine> host = IsAttachedToHost() ? GetHost() : Ref<Machine>()) {
        host->SetDriveBlocked(blocked);
    }
}

void CouplingMachine::Tick() {
    Machine::Tick();
    BlockDriveWhileSupportsMove(true);
}

void CouplingMachine::SaveToRecord() {
    Machine::SaveToRecord();
    CurrentSaveRecord().wasActive = false;
}

SITEWORK_COMPONENT(CouplingMachine);

} // namespace sitework
