// Checksums, as the bytes that files store.
#include "data/streams/checksums.h"

#include <zlib.h>

#include <climits>

namespace sitework {

namespace {

// Both checksums are worked out as one number and then cut into bytes by this helper, where index
// 0 is the lowest byte, so the order of the indices in each return fixes the stored order.
constexpr std::uint8_t ByteOf(unsigned long value, int index) {
    return static_cast<std::uint8_t>(value >> (index * CHAR_BIT));
}

} // namespace

Crc16Bytes Checksums::Crc16(ByteSpan bytes) {
    constexpr unsigned kReflectedPolynomial = 0xA001;
    unsigned crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < CHAR_BIT; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ kReflectedPolynomial : crc >> 1;
        }
    }
    return {ByteOf(crc, 0), ByteOf(crc, 1)};
}

Crc32Bytes Checksums::Crc32(ByteSpan bytes) {
    const uLong crc = crc32_z(0, bytes.data(), bytes.size());
    // A value of 0x12345678 comes out as 12 34 56 78.
    return {ByteOf(crc, 3), ByteOf(crc, 2), ByteOf(crc, 1), ByteOf(crc, 0)};
}

Crc32Bytes Checksums::Crc32OfStream(Stream& stream) {
    stream.SetPosition(0);
    return Crc32(stream.ReadToEnd());
}

} // namespace sitework
