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

// The members of a braced list are evaluated from left to right, so these read in the stored order.

Vector2 BinaryReader::ReadVector2() {
    return {ReadSingle(), ReadSingle()};
}

Vector3 BinaryReader::ReadVector3() {
    return {ReadSingle(), ReadSingle(), ReadSingle()};
}

Vector4 BinaryReader::ReadVector4() {
    return {ReadSingle(), ReadSingle(), ReadSingle(), ReadSingle()};
}

Quaternion BinaryReader::ReadQuaternion() {
    return {ReadSingle(), ReadSingle(), ReadSingle(), ReadSingle()};
}

Color BinaryReader::ReadColor() {
    return {ReadSingle(), ReadSingle(), ReadSingle(), ReadSingle()};
}

Color32 BinaryReader::ReadColor32() {
    return {ReadByte(), ReadByte(), ReadByte(), ReadByte()};
}

Bounds BinaryReader::ReadBounds() {
    return {ReadVector3(), ReadVector3()};
}

Plane BinaryReader::ReadPlane() {
    return {ReadVector3(), ReadSingle()};
}

Rect BinaryReader::ReadRect() {
    return {ReadSingle(), ReadSingle(), ReadSingle(), ReadSingle()};
}

IntPoint3 BinaryReader::ReadIntPoint3() {
    return {ReadInt32(), ReadInt32(), ReadInt32()};
}

Matrix4x4 BinaryReader::ReadMatrix4x4() {
    Matrix4x4 matrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            matrix(row, column) = ReadSingle();
        }
    }
    return matrix;
}

Resolution BinaryReader::ReadResolution() {
    return {ReadInt32(), ReadInt32(), ReadInt32()};
}

void BinaryReader::FailAtEnd(std::size_t needed) const {
    throw FormatError(
        fmt::format("The data ends at byte {}, but {} bytes are needed from byte {}", bytes.size(), needed, position));
}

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
