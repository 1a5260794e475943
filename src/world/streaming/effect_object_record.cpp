// An effect object of a cell, placed from the effect pool while the cell is loaded.
#include "world/streaming/effect_object_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

void EffectObjectRecord::Write(BinaryWriter& writer) const {
    writer.WriteInt32(kind);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
}

EffectObjectRecord EffectObjectRecord::Read(BinaryReader& reader) {
    EffectObjectRecord record;
    record.kind = reader.ReadInt32();
    record.position = reader.ReadVector3();
    record.rotation = reader.ReadQuaternion();
    return record;
}

} // namespace sitework
