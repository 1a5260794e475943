/// A part whose objects (lamps, beacons) switch with a value that an implement takes over from its host.
#pragma once

namespace sitework {

class IStateObjectGroup {
public:
    virtual ~IStateObjectGroup() = default;

    virtual int GetGroupValue() const = 0;
    virtual void SetGroupValue(int value) = 0;
};

} // namespace sitework
