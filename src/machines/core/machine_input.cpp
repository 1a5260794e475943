// The engine-wide place where the parts of machines find the player's input.
#include "machines/core/machine_input.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<MachineInput> input;
}

MachineInput& MachineInput::Get() {
    return *input;
}

} // namespace sitework
