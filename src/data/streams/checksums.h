/// Checksums, as the bytes that files store.
#pragma once

#include "foundation/io/stream.h"

#include <array>

namespace sitework {

using Crc16Bytes = std::array<std::uint8_t, 2>;
using Crc32Bytes = std::array<std::uint8_t, 4>;

class Checksums {
public:
    /// CRC-16/MODBUS, low byte first.
    static Crc16Bytes Crc16(ByteSpan bytes);

    /// The standard CRC-32, high byte first.
    static Crc32Bytes Crc32(ByteSpan bytes);

    /// Of the whole stream, wherever it stands.
    static Crc32Bytes Crc32OfStream(Stream& stream);
};

} // namespace sitework
