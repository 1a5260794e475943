/*
 * Checks that a window onto a stream keeps to its bounds and that the checksums match known
 * values.
 */
#include "data/streams/checksums.h"
#include "data/streams/sub_stream.h"
#include "foundation/io/memory_stream.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

TEST(SubStream, ReadsOnlyInsideItsWindow) {
    auto base = std::make_shared<MemoryStream>(Bytes(30'000, 7));
    SubStream window(base, 100, 10);
    window.SetPosition(8);
    Bytes buffer(5);
    // From position 8 of 10 only two bytes are left, so the read is short and the next gives 0,
    // though the base goes on.
    EXPECT_EQ(window.Read(buffer), 2u);
    EXPECT_EQ(window.Read(buffer), 0u);
    window.SetPosition(12);
    EXPECT_EQ(window.Read(buffer), 0u);
    EXPECT_THROW(window.Write(buffer), IoError);

    SubStream large(base, 1000, 20'000);
    large.SetPosition(5);
    // A peek is capped at kPeekSize and leaves the position alone.
    EXPECT_EQ(large.PeekBytes().size(), SubStream::kPeekSize);
    EXPECT_EQ(large.Position(), 5u);
}

TEST(Checksums, GiveTheStandardCheckValues) {
    const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The CRC-16, 0x4B37, comes low byte first, the CRC-32, 0xCBF43926, high byte first.
    EXPECT_EQ(Checksums::Crc16(digits), (Crc16Bytes{0x37, 0x4B}));
    EXPECT_EQ(Checksums::Crc16({}), (Crc16Bytes{0xFF, 0xFF}));
    EXPECT_EQ(Checksums::Crc32(digits), (Crc32Bytes{0xCB, 0xF4, 0x39, 0x26}));
    EXPECT_EQ(Checksums::Crc32({}), (Crc32Bytes{0, 0, 0, 0}));
    MemoryStream stream(digits);
    stream.SetPosition(4);
    EXPECT_EQ(Checksums::Crc32OfStream(stream), Checksums::Crc32(digits)) << "of the whole stream";
}

} // namespace

} // namespace sitework
