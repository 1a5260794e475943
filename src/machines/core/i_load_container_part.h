/// A part that holds an amount of load: the fleet and missions read it, and the HUD marks it in the world.
#pragma once

namespace sitework {

class ILoadContainerPart {
public:
    virtual ~ILoadContainerPart() = default;

    /// Cargo lies on it: a carrier whose deck holds cargo takes no machine.
    virtual bool HoldsCargo() const { return false; }
};

} // namespace sitework
