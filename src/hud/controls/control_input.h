/// Where the on-screen controls write and on whose frame they step: the player input's axis mapper and the channel
/// of its per-frame work, so that all virtual input is made within the player input's update. Whoever owns the
/// player input hands it over here when the game scene starts.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class IUpdateChannel;
class InputAxisMapper;

class IControlInput {
public:
    virtual InputAxisMapper& GetAxisMapper() = 0;
    virtual Ref<IUpdateChannel> GetInputChannel() = 0;

protected:
    ~IControlInput() = default;
};

class ControlInput {
public:
    static void Set(Ref<IControlInput> input);
    static Ref<IControlInput> Get();

    /// Throws when there is no player input, which the engine logs for the control that asked.
    static InputAxisMapper& Mapper();
    /// None without a player input.
    static Ref<IUpdateChannel> Channel();
};

} // namespace sitework
