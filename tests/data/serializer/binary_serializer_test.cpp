/*
 * Pins down the bytes that BinarySerializer writes and the input it refuses. Values are written,
 * compared with literal bytes, read back and cut short, where a FormatError has to follow. Numbers
 * go lowest byte first, and strings, lists and maps begin with a four-byte count. A change to
 * these bytes is a change to the stored format.
 */
#include "data/serializer/binary_serializer.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/plane.h"
#include "engine_api/math/quaternion.h"
#include "foundation/math/int_point3.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sitework {

namespace {

// The value read back is compared through its bytes, so T needs no equality operator. The cuts run
// from 0 to one byte short: the string "abc" takes 7 bytes and is cut seven ways.
template <class T>
void ExpectStoredAs(const T& value, const Bytes& bytes) {
    EXPECT_EQ(BinarySerializer::ToBytes(value), bytes);
    EXPECT_EQ(BinarySerializer::ToBytes(BinarySerializer::Deserialize<T>(bytes)), bytes);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(BinarySerializer::Deserialize<T>(ByteSpan(bytes).first(length)), FormatError);
    }
}

TEST(BinarySerializer, StoresExactBytesAndRefusesEveryCut) {
    ExpectStoredAs(1, {1, 0, 0, 0});
    ExpectStoredAs(true, {1});
    ExpectStoredAs(u'\u20AC', {0xAC, 0x20});
    ExpectStoredAs(-2.0, {0, 0, 0, 0, 0, 0, 0, 0xC0});
    ExpectStoredAs(std::string(), {0, 0, 0, 0});
    ExpectStoredAs(std::string("abc"), {3, 0, 0, 0, 'a', 'b', 'c'});
    ExpectStoredAs(Color32(1, 2, 3, 4), {1, 2, 3, 4});
    ExpectStoredAs(Vector3{1, -2, 0}, {0, 0, 128, 63, 0, 0, 0, 192, 0, 0, 0, 0});
    ExpectStoredAs(Quaternion{0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 63});
    ExpectStoredAs(IntPoint3{1, -1, 256}, {1, 0, 0, 0, 255, 255, 255, 255, 0, 1, 0, 0});
    // Bounds are stored as centre and full size, so 2, 4, 6 go out as given and not as the halves
    // 1, 2, 3.
    ExpectStoredAs(Bounds({}, {2, 4, 6}),
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 128, 64, 0, 0, 192, 64});
    ExpectStoredAs(std::vector<std::int16_t>{1, 2}, {2, 0, 0, 0, 1, 0, 2, 0});
    ExpectStoredAs(std::map<std::uint8_t, bool>{{5, true}, {6, false}}, {2, 0, 0, 0, 5, 1, 6, 0});
}

// Gives the error's text, or "read" if the cut value is accepted, which equals none of the
// expected messages.
template <class T>
std::string CutMessage(const T& value, std::size_t length) {
    const Bytes bytes = BinarySerializer::ToBytes(value);
    try {
        BinarySerializer::Deserialize<T>(ByteSpan(bytes).first(length));
    } catch (const FormatError& failure) {
        return failure.what();
    }
    return "read";
}

TEST(BinarySerializer, ACutValueFailsAtTheNumberThatItCuts) {
    Matrix4x4 matrix;
    // Floats are asked for one at a time, so a matrix cut at 62 fails at its last float, from byte
    // 60. The list's numbers are asked for as one block: 2 * 2 = 4 bytes from byte 4, although the
    // cut at 6 leaves the first number whole.
    const struct {
        std::string message;
        std::string expected;
    } cases[] = {
        {CutMessage(Vector3{1, 2, 3}, 5), "The data ends at byte 5, but 4 bytes are needed from byte 4"},
        {CutMessage(Bounds({}, {2, 4, 6}), 23), "The data ends at byte 23, but 4 bytes are needed from byte 20"},
        {CutMessage(matrix, 62), "The data ends at byte 62, but 4 bytes are needed from byte 60"},
        {CutMessage(Color32(1, 2, 3, 4), 3), "The data ends at byte 3, but 1 bytes are needed from byte 3"},
        {CutMessage(std::vector<std::uint16_t>{1, 2}, 6),
         "The data ends at byte 6, but 4 bytes are needed from byte 4"},
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(message, expected);
    }
}

TEST(BinarySerializer, ReadsBoundsFromTheirSizeAndNormalisesPlanes) {
    const Bounds bounds = BinarySerializer::Deserialize<Bounds>(BinarySerializer::ToBytes(Bounds({}, {2, 4, 6})));
    EXPECT_EQ(bounds.extents, (Vector3{1, 2, 3}));
    BinaryWriter writer;
    writer.WriteVector3({0, 3, 0});
    writer.WriteSingle(5);
    // Reading scales the normal (0, 3, 0) to length one and keeps the distance as stored.
    const Plane plane = BinarySerializer::Deserialize<Plane>(writer.TakeBytes());
    EXPECT_EQ(plane.normal, (Vector3{0, 1, 0}));
    EXPECT_EQ(plane.distance, 5);
}

TEST(BinarySerializer, StoresMatricesRowByRow) {
    Matrix4x4 matrix;
    matrix(0, 1) = 2.0f;
    const Bytes bytes = BinarySerializer::ToBytes(matrix);
    // Row by row, (0, 1) is the second float, in bytes 4 to 7, and 2.0f ends in 0x40. Column by
    // column it would be the fifth, in bytes 16 to 19.
    EXPECT_EQ(bytes.at(7), 0x40);
    EXPECT_EQ(BinarySerializer::Deserialize<Matrix4x4>(bytes)(0, 1), 2.0f);
}

TEST(BinarySerializer, RefusesHostileCountsAndRepeatedKeys) {
    using Flags = std::map<std::uint8_t, bool>;
    EXPECT_THROW(BinarySerializer::Deserialize<std::vector<int>>(Bytes{255, 255, 255, 255, 0}), FormatError);
    // Key 5 comes twice; the map is refused rather than one of the two values being dropped.
    EXPECT_THROW(BinarySerializer::Deserialize<Flags>(Bytes{2, 0, 0, 0, 5, 1, 5, 0}), FormatError);
}

static_assert(FormatVersion{1, 9} > FormatVersion{1, 8} && !(FormatVersion{1, 1} > FormatVersion{1, 1}));
// Versions compare as decimal numbers, so 2.10 equals 2.1 and a minor number of 10 does not follow
// 9.
static_assert(FormatVersion{2, 10} == FormatVersion{2, 1} && FormatVersion{2, 3}.Number() == 2.3f);

} // namespace

} // namespace sitework
