/// The directions and identities that hot code reads, named once.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

namespace sitework {

struct Vector2Constants {
    static constexpr Vector2 Zero{0, 0};
    static constexpr Vector2 One{1, 1};
    static constexpr Vector2 Up{0, 1};
    static constexpr Vector2 Down{0, -1};
    static constexpr Vector2 Right{1, 0};
    static constexpr Vector2 Left{-1, 0};
};

struct Vector3Constants {
    static constexpr Vector3 Zero{0, 0, 0};
    static constexpr Vector3 One{1, 1, 1};
    static constexpr Vector3 Up{0, 1, 0};
    static constexpr Vector3 Down{0, -1, 0};
    static constexpr Vector3 Forward{0, 0, 1};
    static constexpr Vector3 Back{0, 0, -1};
    static constexpr Vector3 Right{1, 0, 0};
    static constexpr Vector3 Left{-1, 0, 0};
};

struct QuaternionConstants {
    static constexpr Quaternion Identity{0, 0, 0, 1};
};

} // namespace sitework
