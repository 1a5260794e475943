/// A parking or spawn zone that placed a machine and holds on to it.
#pragma once

namespace sitework {

class Machine;

class IMachineZone {
public:
    virtual ~IMachineZone() = default;

    virtual void Release(Machine& machine) = 0;
};

} // namespace sitework
