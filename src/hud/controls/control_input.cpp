// Where the on-screen controls write and on whose frame they step: the player input's axis mapper and the channel of
// its per-frame work, so that all virtual input is made within the player input's update.
#include "hud/controls/control_input.h"

#include "engine_api/system/engine_static.h"

#include <stdexcept>

namespace sitework {
namespace {

EngineStatic<Ref<IControlInput>> current;

} // namespace

void ControlInput::Set(Ref<IControlInput> input) {
    *current = input;
}

Ref<IControlInput> ControlInput::Get() {
    return *current;
}

InputAxisMapper& ControlInput::Mapper() {
    const Ref<IControlInput>& input = *current;
    if (!input) {
        throw std::runtime_error("an on-screen control is used while there is no player input");
    }
    return input->GetAxisMapper();
}

Ref<IUpdateChannel> ControlInput::Channel() {
    const Ref<IControlInput>& input = *current;
    return input ? input->GetInputChannel() : Ref<IUpdateChannel>();
}

} // namespace sitework
