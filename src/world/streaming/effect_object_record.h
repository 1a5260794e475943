/// An effect object of a cell that the environment takes from the effect pool by kind and places while the cell is
/// loaded: a chimney's smoke, a fountain's spray.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <cstdint>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct EffectObjectRecord {
    std::int32_t kind = 0; ///< The effect pool's kind.
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();

    void Write(BinaryWriter& writer) const;
    static EffectObjectRecord Read(BinaryReader& reader);
    bool Equals(const EffectObjectRecord& other) const {
        return kind == other.kind && position == other.position && rotation == other.rotation;
    }
};

} // namespace sitework
