/// A plain record of a number, a flag and two plane vectors; the number is fixed when the record is made.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

class VectorPairRecord {
public:
    constexpr VectorPairRecord() = default;
    constexpr explicit VectorPairRecord(float value) : value(value) {}

    constexpr float Value() const { return value; }

    bool flag = false;
    Vector2 first;
    Vector2 second;

private:
    float value = 0.0f;
};

} // namespace sitework
