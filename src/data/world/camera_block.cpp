// A block that only the camera keeps out of: a house's roof or a chimney.
#include "data/world/camera_block.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace sitework {

// Tests points against a block whose sides narrow linearly, and stores its fields in an order that
// `Write` and `Read` must share. `Contains` checks the height first, which also keeps a zero
// height out of the later division, then turns the point back by the yaw. Half sizes of 4 at the
// foot and 0 at the top, with height 2, allow 3 at 0.5 up.
bool CameraBlock::Contains(const Vector3& point) const {
    const float up = point.y - base.y;
    if (up < 0 || up > height || height <= 0) {
        return false;
    }
    const Vector3 local = Quaternion::AngleAxis(-yaw, Vector3::Up()) * (point - base);
    const Vector2 half = bottomHalf + (topHalf - bottomHalf) * (up / height);
    return std::abs(local.x) <= half.x && std::abs(local.z) <= half.y;
}

float CameraBlock::Reach() const {
    return std::sqrt(std::max(bottomHalf.SqrMagnitude(), topHalf.SqrMagnitude()));
}

void CameraBlock::Write(BinaryWriter& writer) const {
    writer.WriteVector3(base);
    writer.WriteSingle(yaw);
    writer.WriteSingle(height);
    writer.WriteVector2(bottomHalf);
    writer.WriteVector2(topHalf);
}

CameraBlock CameraBlock::Read(BinaryReader& reader) {
    CameraBlock block;
    block.base = reader.ReadVector3();
    block.yaw = reader.ReadSingle();
    block.height = reader.ReadSingle();
    block.bottomHalf = reader.ReadVector2();
    block.topHalf = reader.ReadVector2();
    return block;
}

} // namespace sitework
