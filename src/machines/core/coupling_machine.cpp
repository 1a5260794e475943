// Every implement, tool and trailer: a machine that hangs on a host, asks the host whether the drive is blocked, and is
// always saved as not active, since its host brings it into play.
#include "machines/core/coupling_machine.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void CouplingMachine::DescribeFields(FieldTable<CouplingMachine>& fields) {
    fields.Inherit<Machine>();
}

void CouplingMachine::ResolveBody() {
    SetBodyFromMainPart();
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
