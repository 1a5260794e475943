/// A machine part whose state is a signed value within plus or minus a maximum, as a steering angle is: what a hose
/// that spans both sides of a joint follows as its `sharedDriver`. No part of the game's machines offers one yet; a
/// hose without it follows its two drivers.
#pragma once

namespace sitework {

class ISignedDriver {
public:
    virtual ~ISignedDriver() = default;

    virtual float GetSignedValue() const = 0;
    /// Greater than 0.
    virtual float GetSignedMaximum() const = 0;
};

} // namespace sitework
