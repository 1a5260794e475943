/// A cluster of small props, of which fewer are drawn the farther the camera is: only the first members, in order.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"

#include <cstdint>
#include <vector>

namespace sitework {

struct InstancedPropGroup {
    std::vector<std::int32_t> kinds; ///< A group-prop kind for each member.
    std::vector<Matrix4x4> matrices;
    std::vector<Vector4> instanceVectors;
    Vector3 center;
    float radius = 0;
};

} // namespace sitework
