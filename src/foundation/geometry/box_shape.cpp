#include "foundation/geometry/box_shape.h"

#include "engine_api/physics/box_collider.h"

namespace sitework {

BoxShape BoxShape::FromCollider(const BoxCollider& collider) {
    return {collider.Size(), collider.Center()};
}

} // namespace sitework
