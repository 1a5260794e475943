/// One value of a data file. Its bytes stay in the file until they are asked for.
#pragma once

#include "data/datafile/stream_codecs.h"
#include "data/serializer/binary_serializer.h"
#include "data/streams/checksums.h"

#include <memory>

namespace sitework {

/// How a type becomes the bytes of an entry. The mesh and texture formats specialise it in their own headers.
template <class T>
struct DataFileValueConverter {
    static Bytes ToBytes(const T& value) { return BinarySerializer::ToBytes(value); }
    static T FromBytes(ByteSpan bytes, FormatVersion version) {
        return BinarySerializer::Deserialize<T>(bytes, version);
    }
};

template <>
struct DataFileValueConverter<Bytes> {
    static Bytes ToBytes(const Bytes& value) { return value; }
    static Bytes FromBytes(Bytes bytes, FormatVersion) { return bytes; }
};

/// A value's bytes with the version of the file that holds them, for a reader that decodes each value on its own and
/// must read it in its file's layout.
struct StoredValue {
    Bytes bytes;
    FormatVersion version = FormatVersion::Newest();
};

template <>
struct DataFileValueConverter<StoredValue> {
    static Bytes ToBytes(const StoredValue& value) { return value.bytes; }
    static StoredValue FromBytes(Bytes bytes, FormatVersion version) { return {std::move(bytes), version}; }
};

class DataFileEntry {
public:
    /// Where the stored bytes lie, and what is needed to decode them.
    struct Payload {
        std::shared_ptr<Stream> stream;
        std::size_t offset = 0;
        std::size_t length = 0;
        DataFileEntryFlags flags = DataFileEntryFlags::None;
        /// Of the value's bytes before compression.
        Crc32Bytes checksum{};
        FormatVersion version = FormatVersion::Newest();
    };

    explicit DataFileEntry(Payload payload) : payload(std::move(payload)) {}
    DataFileEntry(Bytes valueBytes, DataFileEntryFlags flags);

    /// Throws a `FormatError` when the value is damaged.
    template <class T>
    auto GetValue() const {
        return DataFileValueConverter<T>::FromBytes(GetValueBytes(), payload.version);
    }

    /// Decompressed, and checked against the checksum.
    Bytes GetValueBytes() const;

    /// As stored.
    Bytes GetPayloadBytes() const;
    std::unique_ptr<Stream> GetPayloadStream() const;

    const Payload& GetPayload() const { return payload; }

private:
    Payload payload;
};

} // namespace sitework
