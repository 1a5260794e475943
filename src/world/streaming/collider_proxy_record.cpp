// A box with a pose that stands for a static prop, so that machines can collide with scenery that has no object.
#include "world/streaming/collider_proxy_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/containers/int_point.h"

#include <cmath>

namespace sitework {

// Takes the cell from the position's x and z; the y of the IntPoint holds the z index. The owner
// stays empty and the layer 0 until the caller sets them.
ColliderProxyRecord::ColliderProxyRecord(const Vector3& position, const Quaternion& rotation, const Vector3& center,
                                         const Vector3& size)
    : position(position),
      rotation(rotation),
      scale(1, 1, 1),
      center(center),
      size(size),
      tileX(IntPoint::CellOf(position.x, position.z, kCellSize).x),
      tileZ(IntPoint::CellOf(position.x, position.z, kCellSize).y) {}

// The order of these fields is the stored form, and Read takes them back in the same order, so
// both have to change together. The cell, active and proxy are not written.
void ColliderProxyRecord::Write(BinaryWriter& writer) const {
    writer.WriteString(owner);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
    writer.WriteVector3(scale);
    writer.WriteInt32(layer);
    writer.WriteVector3(center);
    writer.WriteVector3(size);
}

// Starts from a default record, so tileX and tileZ are 0 whatever position was read, unlike in the
// constructor, which works them out.
ColliderProxyRecord ColliderProxyRecord::Read(BinaryReader& reader) {
    ColliderProxyRecord record;
    record.owner = reader.ReadString();
    record.position = reader.ReadVector3();
    record.rotation = reader.ReadQuaternion();
    record.scale = reader.ReadVector3();
    record.layer = reader.ReadInt32();
    record.center = reader.ReadVector3();
    record.size = reader.ReadVector3();
    return record;
}

// A null other compares unequal.
bool ColliderProxyRecord::Equals(const ColliderProxyRecord* other) const {
    return other && position == other->position && rotation == other->rotation && scale == other->scale &&
           center == other->center && size == other->size && layer == other->layer && owner == other->owner;
}

} // namespace sitework
