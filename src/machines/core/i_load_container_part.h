/// A part that holds an amount of load: the fleet and missions read it, and the HUD marks it in the world.
#pragma once

namespace sitework {

class ILoadContainerPart {
public:
    virtual ~ILoadContainerPart() = default;
};

} // namespace sitework
