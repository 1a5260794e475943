// A placed prop of a cell that the environment takes from its pool by kind: a lamp, a bench.
#include "world/streaming/kind_marker_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

void KindMarkerRecord::Write(BinaryWriter& writer) const {
    writer.WriteInt32(kind);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
    writer.WriteColor(color);
    writer.WriteBoolean(recordFlag);
}

KindMarkerRecord KindMarkerRecord::Read(BinaryReader& reader) {
    KindMarkerRecord record;
    record.kind = reader.ReadInt32();
    record.position = reader.ReadVector3();
    record.rotation = reader.ReadQuaternion();
    record.color = reader.ReadColor();
    record.recordFlag = reader.ReadBoolean();
    return record;
}

} // namespace sitework
