#include "machines/core/machine_services.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<MachineServices> services;
}

MachineServices& MachineServices::Get() {
    return *services;
}

} // namespace sitework
