/// The size and centre of a box collider, kept as a value: what a machine measures its own bounds with.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

class BoxCollider;

struct BoxShape {
    Vector3 size;
    Vector3 center;

    /// A unit box about the origin: the bounds of a machine that has no bounds collider.
    static constexpr BoxShape Default() { return {Vector3::One(), Vector3::Zero()}; }
    static BoxShape FromCollider(const BoxCollider& collider);

    /// Both vectors equal, as the engine compares vectors.
    bool Equals(const BoxShape& other) const { return size == other.size && center == other.center; }
    bool MatchesCollider(const BoxCollider& collider) const { return Equals(FromCollider(collider)); }
};

} // namespace sitework
