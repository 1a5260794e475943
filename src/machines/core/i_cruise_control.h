/// The driver part that holds a set speed.
#pragma once

namespace sitework {

class ICruiseControl {
public:
    virtual ~ICruiseControl() = default;

    virtual bool IsEngaged() const = 0;
    /// km/h, signed.
    virtual void Engage(float targetSpeed) = 0;
    virtual void Disengage() = 0;
};

} // namespace sitework
