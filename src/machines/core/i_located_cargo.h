/// What the locations ask of a cargo piece: where it stands and which locations it is listed in. The cargo code's
/// pieces implement it; a location keeps the pieces inside it by this interface.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <string>

namespace sitework {

class CargoComponent;

class ILocatedCargo {
public:
    virtual Vector3 GetPosition() const = 0;
    virtual bool HasLocation(const std::string& name) const = 0;
    virtual void AddLocation(const std::string& name) = 0;
    virtual void RemoveLocation(const std::string& name) = 0;
    /// The piece's object in the scene, which the cargo channel names; unset while the piece has none.
    virtual Ref<CargoComponent> GetComponent() const = 0;

protected:
    ~ILocatedCargo() = default;
};

} // namespace sitework
