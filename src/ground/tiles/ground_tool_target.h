/// Where the ground-working tools are asked to work: the outline of a mission's filling area and the ground type
/// it wants, while a filling objective runs.
#pragma once

#include "engine_api/math/vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sitework {

class GroundToolTarget {
public:
    GroundToolTarget() = delete;

    /// World points; empty: no target.
    static void SetOutline(std::vector<Vector3> points);
    static void SetGroundType(std::uint8_t groundType);
    static std::span<const Vector3> GetOutline();
    /// 0: any.
    static std::uint8_t GetGroundType();
};

} // namespace sitework
