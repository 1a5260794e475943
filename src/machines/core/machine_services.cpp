// Where machines find the systems that they call but that are built on them: each puts itself in while it lives.
#include "machines/core/machine_services.h"

#include "engine_api/system/engine_static.h"
#include "machines/core/i_machine_fleet.h"

#include <stdexcept>

namespace sitework {

namespace {
EngineStatic<MachineServices> services;
IMachineCompany* company = nullptr;
} // namespace

MachineServices& MachineServices::Get() {
    return *services;
}

IMachineCompany& MachineServices::Company() {
    if (!company) {
        throw std::logic_error("No company answers for the machines");
    }
    return *company;
}

Ref<Machine> IMachineFleet::GetCurrentMachine() {
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    return fleet ? fleet->ControlledMachine() : Ref<Machine>();
}

void MachineServices::SetCompany(IMachineCompany& answering) {
    company = &answering;
}

} // namespace sitework
