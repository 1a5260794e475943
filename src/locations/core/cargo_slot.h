/// A spot where a cargo piece may be put down in a location; the all-zero slot is the answer of a search that finds
/// none.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

namespace sitework {

struct CargoSlot {
    Vector3 position;
    Quaternion rotation = Quaternion::Zero();
    /// Metres; zero in the slots of a location's grid.
    Vector3 extent;

    /// Exact, where the engine's comparisons of vectors and rotations are approximate.
    constexpr bool IsEmpty() const {
        return position.x == 0 && position.y == 0 && position.z == 0 && rotation.x == 0 && rotation.y == 0 &&
               rotation.z == 0 && rotation.w == 0 && extent.x == 0 && extent.y == 0 && extent.z == 0;
    }
};

} // namespace sitework
