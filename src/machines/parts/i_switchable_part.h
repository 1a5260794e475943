/// A part of a machine with two positions, such as an outlet that swings from one side to the other.
#pragma once

namespace sitework {

class ISwitchablePart {
public:
    /// 0 or 1.
    virtual int GetSwitchState() const = 0;
    virtual void Toggle() = 0;

protected:
    ~ISwitchablePart() = default;
};

} // namespace sitework
