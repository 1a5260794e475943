/// How the bytes of a value are transformed on their way into a data file and out of it.
#pragma once

#include "foundation/io/bytes.h"

namespace sitework {

enum class DataFileEntryFlags : std::uint8_t {
    None = 0,
    /// Only says that one of the method bits may be set; alone it leaves the bytes as they are.
    Compressed = 0x01,
    Gzip = Compressed | 0x04,
    /// Refused in both directions.
    SecondCompression = Compressed | 0x08,
    /// AES with the pass phrase of the settings, the random start value kept in front (`DataStreamCipher`).
    Enciphered = 0x02 | 0x20,
};

using StreamTransform = Bytes (*)(Bytes bytes);

/// Flags that are not supported throw a `FormatError`.
class StreamCodecs {
public:
    static StreamTransform GetWriter(DataFileEntryFlags flags);
    static StreamTransform GetReader(DataFileEntryFlags flags);
};

} // namespace sitework
