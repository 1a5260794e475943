// Reads what a `BinaryWriter` wrote, in the same order, and never beyond the end of its bytes.
#include "data/serializer/binary_reader.h"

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

#include <fmt/format.h>

namespace sitework {

// Each value's numbers are copied at once; the members of a braced list are evaluated from left to right, so the
// values of one that holds two read in the stored order.

Vector2 BinaryReader::ReadVector2() {
    // The names are bound in stored order, so they must follow the order in which `WriteVector2`
    // lists the members; the bytes themselves would not show a swap.
    const auto [x, y] = ReadNumbers<float, 2>();
    return {x, y};
}

Vector3 BinaryReader::ReadVector3() {
    const auto [x, y, z] = ReadNumbers<float, 3>();
    return {x, y, z};
}

Vector4 BinaryReader::ReadVector4() {
    const auto [x, y, z, w] = ReadNumbers<float, 4>();
    return {x, y, z, w};
}

Quaternion BinaryReader::ReadQuaternion() {
    const auto [x, y, z, w] = ReadNumbers<float, 4>();
    return {x, y, z, w};
}

Color BinaryReader::ReadColor() {
    const auto [r, g, b, a] = ReadNumbers<float, 4>();
    return {r, g, b, a};
}

Color32 BinaryReader::ReadColor32() {
    const auto [r, g, b, a] = ReadNumbers<std::uint8_t, 4>();
    return {r, g, b, a};
}

Bounds BinaryReader::ReadBounds() {
    // Centre first, then the full size, as `WriteBounds` stores them. These are two reads of 12
    // bytes, so with 20 bytes left the centre is still read and the size fails at its third
    // number.
    return {ReadVector3(), ReadVector3()};
}

Plane BinaryReader::ReadPlane() {
    // `WritePlane` stores a vector and then a single number; with no padding between them they
    // read back as one run of four.
    const auto [x, y, z, distance] = ReadNumbers<float, 4>();
    return {Vector3{x, y, z}, distance};
}

Rect BinaryReader::ReadRect() {
    const auto [x, y, width, height] = ReadNumbers<float, 4>();
    return {x, y, width, height};
}

IntPoint3 BinaryReader::ReadIntPoint3() {
    const auto [x, y, z] = ReadNumbers<std::int32_t, 3>();
    return {x, y, z};
}

Matrix4x4 BinaryReader::ReadMatrix4x4() {
    const auto numbers = ReadNumbers<float, 16>();
    Matrix4x4 matrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The numbers are stored row by row, whatever order the matrix keeps in memory: row 2,
            // column 1 takes number 2 * 4 + 1 = 9.
            matrix(row, column) = numbers[static_cast<std::size_t>(row * 4 + column)];
        }
    }
    return matrix;
}

Resolution BinaryReader::ReadResolution() {
    const auto [width, height, refreshRate] = ReadNumbers<std::int32_t, 3>();
    return {width, height, refreshRate};
}

void BinaryReader::FailAtEnd(std::size_t needed) const {
    // The position is still that of the read that failed, because the check comes before the move.
    // A `Vector3` in 10 bytes reads its numbers at 0 and 4, then reports 4 bytes needed from byte
    // 8.
    throw FormatError(
        fmt::format("The data ends at byte {}, but {} bytes are needed from byte {}", bytes.size(), needed, position));
}

// `ReadObject` picks among these overloads by the type of its value when no earlier branch takes
// it, also for the elements of lists and dictionaries. The read comes before the assignment, so a
// read that throws leaves the value as it was.
void BinaryReader::ReadValue(Vector2& value) {
    value = ReadVector2();
}

void BinaryReader::ReadValue(Vector3& value) {
    value = ReadVector3();
}

void BinaryReader::ReadValue(Vector4& value) {
    value = ReadVector4();
}

void BinaryReader::ReadValue(Quaternion& value) {
    value = ReadQuaternion();
}

void BinaryReader::ReadValue(Color& value) {
    value = ReadColor();
}

void BinaryReader::ReadValue(Color32& value) {
    // Four bytes in all, against sixteen for a `Color`, so the type asked for must be the type
    // written.
    value = ReadColor32();
}

void BinaryReader::ReadValue(Bounds& value) {
    value = ReadBounds();
}

void BinaryReader::ReadValue(Plane& value) {
    value = ReadPlane();
}

void BinaryReader::ReadValue(Rect& value) {
    value = ReadRect();
}

void BinaryReader::ReadValue(IntPoint3& value) {
    value = ReadIntPoint3();
}

void BinaryReader::ReadValue(Matrix4x4& value) {
    value = ReadMatrix4x4();
}

void BinaryReader::ReadValue(Resolution& value) {
    value = ReadResolution();
}

} // namespace sitework
