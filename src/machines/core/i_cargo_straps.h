/// A load bed whose cargo the player straps down for the road and frees again, from the machine's long-press menu.
#pragma once

namespace sitework {

class ICargoStraps {
public:
    /// Pieces lie on the bed, or one is on its way onto it.
    virtual bool HasCargo() const = 0;
    /// The cargo is strapped down.
    virtual bool IsActive() const = 0;
    virtual void ToggleActive() = 0;

protected:
    ~ICargoStraps() = default;
};

} // namespace sitework
