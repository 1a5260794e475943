/// The moving part of a damped four-component value: its velocity and current value, without the target.
#pragma once

#include "engine_api/math/vector4.h"

namespace sitework {

struct SmoothedVector4State {
    Vector4 velocity;
    Vector4 current;

    constexpr SmoothedVector4State() = default;
    constexpr explicit SmoothedVector4State(Vector4 value) : current(value) {}

    constexpr Vector4 GetCurrent() const { return current; }
};

} // namespace sitework
