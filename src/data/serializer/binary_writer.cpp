// Writes values one after another as little-endian bytes, with no tags and no padding.
#include "data/serializer/binary_writer.h"

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/plane.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector4.h"
#include "engine_api/system/screen.h"
#include "foundation/math/int_point3.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace sitework {

namespace {

// Appends values to one buffer, of which the first `used` bytes are written and the rest is spare
// room. Members go out in a fixed order that `BinaryReader` repeats, so a change of order or width
// here needs the same change there. Lengths are held to 32 bits whether written in turn or patched
// in later, and `TakeBytes` ends a run by handing over the bytes.
std::uint32_t StoredLength(std::size_t length) {
    // The largest 32-bit number still passes; without the check, one more would be stored as 0.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        throw FormatError("A length does not fit 32 bits");
    }
    return static_cast<std::uint32_t>(length);
}

} // namespace

void BinaryWriter::WriteString(std::string_view text) {
    // Counts bytes, not characters, and no terminator follows: "save" takes 4 + 4 bytes, an empty
    // text just the 4 of its length.
    WriteLength(text.size());
    WriteBytes(AsBytes(text));
}

void BinaryWriter::WriteVector2(const Vector2& value) {
    WriteRaw(std::array{value.x, value.y});
}

void BinaryWriter::WriteVector3(const Vector3& value) {
    WriteRaw(std::array{value.x, value.y, value.z});
}

void BinaryWriter::WriteVector4(const Vector4& value) {
    WriteRaw(std::array{value.x, value.y, value.z, value.w});
}

void BinaryWriter::WriteQuaternion(const Quaternion& value) {
    WriteRaw(std::array{value.x, value.y, value.z, value.w});
}

void BinaryWriter::WriteColor(const Color& value) {
    WriteRaw(std::array{value.r, value.g, value.b, value.a});
}

void BinaryWriter::WriteColor32(const Color32& value) {
    WriteRaw(std::array{value.r, value.g, value.b, value.a});
}

void BinaryWriter::WriteBounds(const Bounds& value) {
    WriteVector3(value.center);
    WriteVector3(value.Size());
}

void BinaryWriter::WritePlane(const Plane& value) {
    WriteVector3(value.normal);
    WriteSingle(value.distance);
}

void BinaryWriter::WriteRect(const Rect& value) {
    WriteRaw(std::array{value.x, value.y, value.width, value.height});
}

void BinaryWriter::WriteIntPoint3(const IntPoint3& value) {
    WriteRaw(std::array{value.x, value.y, value.z});
}

void BinaryWriter::WriteMatrix4x4(const Matrix4x4& value) {
    for (int row = 0; row < 4; ++row) {
        // One row at a time, so the file's order does not hang on how the matrix lies in memory.
        WriteRaw(std::array{value(row, 0), value(row, 1), value(row, 2), value(row, 3)});
    }
}

void BinaryWriter::WriteResolution(const Resolution& value) {
    WriteRaw(std::array{value.width, value.height, value.refreshRate});
}

void BinaryWriter::WriteLength(std::size_t length) {
    WriteUInt32(StoredLength(length));
}

void BinaryWriter::PatchLength(std::size_t position, std::size_t length) {
    const std::uint32_t stored = StoredLength(length);
    // Measured against `used`, as the buffer may be longer than what was written. With 10 bytes
    // written, position 6 is the last that fits.
    if (position + sizeof stored > used) {
        throw std::out_of_range("Only what was written can be patched");
    }
    std::memcpy(&buffer[position], &stored, sizeof stored);
}

void BinaryWriter::WriteBytes(ByteSpan bytes) {
    std::copy(bytes.begin(), bytes.end(), Append(bytes.size()));
}

Bytes BinaryWriter::TakeBytes() {
    // Cuts off the spare room and sets `used` back to 0, so the writer starts again from an empty
    // buffer.
    buffer.resize(std::exchange(used, 0));
    return std::exchange(buffer, {});
}

void BinaryWriter::Grow(std::size_t count) {
    constexpr std::size_t kFirstSize = 256;
    // Doubling keeps repeated small writes from resizing each time: 250 used of 256 and 10 more
    // gives 512, while 1000 more gives 1250.
    buffer.resize(std::max({used + count, 2 * buffer.size(), kFirstSize}));
}

} // namespace sitework
