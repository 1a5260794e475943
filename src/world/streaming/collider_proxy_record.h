/// A box with a pose that stands for a static prop, so that machines can collide with scenery that has no object.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "world/streaming/world_cell.h"

#include <cstdint>
#include <string>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class GameObject;

struct ColliderProxyRecord {
    static constexpr float kCellSize = kWorldCellSize;

    std::string owner; ///< Empty for cell content.
    Vector3 position;
    Quaternion rotation{0, 0, 0, 0};
    Vector3 scale;
    std::int32_t layer = 0;
    Vector3 center;
    Vector3 size;
    // Run-time only.
    bool active = false;
    Ref<GameObject> proxy;
    std::int32_t tileX = 0;
    std::int32_t tileZ = 0;

    ColliderProxyRecord() = default;
    ColliderProxyRecord(const Vector3& position, const Quaternion& rotation, const Vector3& center,
                        const Vector3& size);
    static ColliderProxyRecord Create() { return {}; }

    void Write(BinaryWriter& writer) const;
    /// Leaves the cell and the run-time fields cleared.
    static ColliderProxyRecord Read(BinaryReader& reader);
    /// Pose, box, layer and owner; the run-time fields and the cell take no part.
    bool Equals(const ColliderProxyRecord* other) const;
};

} // namespace sitework
