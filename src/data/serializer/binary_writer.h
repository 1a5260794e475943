/// Writes values one after another as little-endian bytes, with no tags and no padding.
#pragma once

#include "data/serializer/type_traits.h"
#include "foundation/io/bytes.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace sitework {

struct IntPoint3;

static_assert(std::endian::native == std::endian::little, "Numbers are stored as they lie in memory");

class BinaryWriter {
public:
    void WriteByte(std::uint8_t value) { WriteRaw(value); }
    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    void WriteChar(char16_t value) { WriteRaw(value); }
    void WriteInt16(std::int16_t value) { WriteRaw(value); }
    void WriteUInt16(std::uint16_t value) { WriteRaw(value); }
    void WriteInt32(std::int32_t value) { WriteRaw(value); }
    void WriteUInt32(std::uint32_t value) { WriteRaw(value); }
    void WriteInt64(std::int64_t value) { WriteRaw(value); }
    void WriteUInt64(std::uint64_t value) { WriteRaw(value); }
    void WriteSingle(float value) { WriteRaw(value); }
    void WriteDouble(double value) { WriteRaw(value); }
    void WriteDecimal(const Decimal& value) { WriteRaw(value.words); }

    /// The byte count, then the bytes.
    void WriteString(std::string_view text);

    void WriteVector2(const Vector2& value);
    void WriteVector3(const Vector3& value);
    void WriteVector4(const Vector4& value);
    void WriteQuaternion(const Quaternion& value);
    void WriteColor(const Color& value);
    void WriteColor32(const Color32& value);
    void WriteBounds(const Bounds& value);
    void WritePlane(const Plane& value);
    void WriteRect(const Rect& value);
    void WriteIntPoint3(const IntPoint3& value);
    void WriteMatrix4x4(const Matrix4x4& value);
    void WriteResolution(const Resolution& value);

    /// A count, length or offset, as 32 bits.
    void WriteLength(std::size_t length);

    /// Fills in a length that was not known when its place was written.
    void PatchLength(std::size_t position, std::size_t length);

    /// Just the bytes, with no count.
    void WriteBytes(ByteSpan bytes);

    /// Any of the values above; an enumeration, as 32 bits; a record with `void Write(BinaryWriter&) const`; or a
    /// list or dictionary of these, as its count and then its contents in order.
    template <class T>
    void WriteObject(const T& value);

    std::size_t Position() const { return used; }
    ByteSpan Written() const { return {buffer.data(), used}; }

    /// Hands over what was written and starts afresh.
    Bytes TakeBytes();

    /// Starts afresh, keeping the memory.
    void Clear() { used = 0; }

private:
    template <class T>
    void WriteRaw(const T& value) {
        std::memcpy(Append(sizeof value), &value, sizeof value);
    }

    std::uint8_t* Append(std::size_t count) {
        if (buffer.size() - used < count) [[unlikely]] {
            Grow(count);
        }
        used += count;
        return buffer.data() + used - count;
    }

    void Grow(std::size_t count);

    void WriteValue(std::string_view value) { WriteString(value); }
    void WriteValue(const Decimal& value) { WriteDecimal(value); }
    void WriteValue(const Vector2& value) { WriteVector2(value); }
    void WriteValue(const Vector3& value) { WriteVector3(value); }
    void WriteValue(const Vector4& value) { WriteVector4(value); }
    void WriteValue(const Quaternion& value) { WriteQuaternion(value); }
    void WriteValue(const Color& value) { WriteColor(value); }
    void WriteValue(const Color32& value) { WriteColor32(value); }
    void WriteValue(const Bounds& value) { WriteBounds(value); }
    void WriteValue(const Plane& value) { WritePlane(value); }
    void WriteValue(const Rect& value) { WriteRect(value); }
    void WriteValue(const IntPoint3& value) { WriteIntPoint3(value); }
    void WriteValue(const Matrix4x4& value) { WriteMatrix4x4(value); }
    void WriteValue(const Resolution& value) { WriteResolution(value); }

    Bytes buffer;
    std::size_t used = 0;
};

template <class T>
void BinaryWriter::WriteObject(const T& value) {
    if constexpr (WritableRecord<T>) {
        value.Write(*this);
    } else if constexpr (std::is_arithmetic_v<T>) {
        WriteRaw(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteInt32(static_cast<std::int32_t>(value));
    } else if constexpr (OwningPointer<T>) {
        if (!value) {
            throw FormatError("A null record cannot be stored");
        }
        WriteObject(*value);
    } else if constexpr (DictionaryType<T>) {
        WriteLength(value.size());
        for (const auto& [key, mapped] : value) {
            WriteObject(key);
            WriteObject(mapped);
        }
    } else if constexpr (EnumerableType<T> && !std::is_convertible_v<T, std::string_view>) {
        WriteLength(value.size());
        for (const auto& element : value) {
            WriteObject(element);
        }
    } else {
        WriteValue(value);
    }
}

} // namespace sitework
