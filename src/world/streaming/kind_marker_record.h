/// A placed prop of a cell that the environment takes from its pool by kind: a lamp, a bench.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <cstdint>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct KindMarkerRecord {
    std::int32_t kind = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    Color color;
    bool recordFlag = false;

    void Write(BinaryWriter& writer) const;
    static KindMarkerRecord Read(BinaryReader& reader);
    bool Equals(const KindMarkerRecord* other) const {
        return other && color == other->color && position == other->position && rotation == other->rotation &&
               kind == other->kind && recordFlag == other->recordFlag;
    }
};

} // namespace sitework
