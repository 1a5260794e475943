/// A straight ray downwards that finds what lies under a held piece: the nearest solid hit that is not the piece
/// itself (the ray may start inside the piece's own box) and not the machine that holds it.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/raycast_hit.h"

#include <optional>

namespace sitework {

class CargoComponent;
class Machine;

struct CargoSupportProbe {
    static std::optional<RaycastHit> FindBelow(const Vector3& from, float distance, LayerMask layers,
                                               const CargoComponent* ignoredPiece, const Machine* ignoredMachine);
};

} // namespace sitework
