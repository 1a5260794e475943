/// Turns one whole object into bytes and back. Any thread may use it.
#pragma once

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/stream.h"

namespace sitework {

class BinarySerializer {
public:
    template <class T>
    static Bytes ToBytes(const T& value) {
        BinaryWriter writer;
        writer.WriteObject(value);
        return writer.TakeBytes();
    }

    template <class T>
    static void Serialize(const T& value, Stream& sink) {
        sink.Write(ToBytes(value));
    }

    template <class T>
    static T Deserialize(ByteSpan bytes, FormatVersion version = FormatVersion::Newest()) {
        return BinaryReader(bytes, version).ReadObject<T>();
    }
};

} // namespace sitework
