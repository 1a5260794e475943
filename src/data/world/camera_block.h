/// A block that only the camera keeps out of: a house's roof, from its eaves narrowing to its ridge or its peak, or a
/// chimney. The baker writes a cell's blocks into its content asset; the camera's casts stop at them as at a wall.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

namespace sitework {

class BinaryReader;
class BinaryWriter;

/// Turned about the upright axis, and narrowing upward from its foot to its top.
struct CameraBlock {
    /// The middle of its foot.
    Vector3 base;
    /// Degrees about the upright axis.
    float yaw = 0;
    float height = 0;
    /// Half its width along its own x and z at its foot, and at its top.
    Vector2 bottomHalf;
    Vector2 topHalf;

    bool Contains(const Vector3& point) const;
    /// The longest half-diagonal of its foot and its top.
    float Reach() const;
    float Top() const { return height; }

    void Write(BinaryWriter& writer) const;
    static CameraBlock Read(BinaryReader& reader);
    bool Equals(const CameraBlock& other) const {
        return base == other.base && yaw == other.yaw && height == other.height && bottomHalf == other.bottomHalf &&
               topHalf == other.topHalf;
    }
};

} // namespace sitework
