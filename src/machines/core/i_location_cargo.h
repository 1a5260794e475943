/// What the locations ask of the cargo manager: the pieces spawned, the box of a cargo type and whether a box is
/// free of pieces. The cargo manager puts itself into the location manager while it lives; without one, locations
/// hold no cargo and every box counts as free.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <string>
#include <vector>

namespace sitework {

class ILocatedCargo;

class ILocationCargo {
public:
    virtual std::vector<Ref<ILocatedCargo>> GetSpawnedPieces() = 0;
    /// The size and the centre offset of a cargo type's box; false for an unknown type.
    virtual bool GetFootprint(const std::string& cargoName, Vector3& size, Vector3& offset) = 0;
    /// Whether no registered piece stands in the axis-aligned box from `low` of `size`.
    virtual bool IsBoxFreeOfCargo(const Vector3& low, const Vector3& size) = 0;

protected:
    ~ILocationCargo() = default;
};

} // namespace sitework
