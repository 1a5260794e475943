/// What a tool that digs in asks of the vehicle that carries it: to be held back as if the ground resisted, by a
/// factor of the vehicle's own resistance. The vehicle controller implements it beside `IMachineVehicle`.
#pragma once

namespace sitework {

class IGroundResistance {
public:
    virtual ~IGroundResistance() = default;

    /// The factor that the vehicle uses when nothing overrides it.
    virtual float DefaultResistanceFactor() const = 0;
    /// From now on the factor is `factor`, until cleared.
    virtual void SetResistanceOverride(float factor) = 0;
    /// The vehicle starts to feel the resistance.
    virtual void SetResistanceActive(bool active) = 0;
    /// Back to the vehicle's own resistance: both the override and the active flag are cleared.
    virtual void ClearResistance() = 0;
};

} // namespace sitework
