// The size and centre of a box collider, kept as a value: what a machine measures its own bounds with.
#include "foundation/geometry/box_shape.h"

#include "engine_api/physics/box_collider.h"

namespace sitework {

BoxShape BoxShape::FromCollider(const BoxCollider& collider) {
    return {collider.Size(), collider.Center()};
}

} // namespace sitework
