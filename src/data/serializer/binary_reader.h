/// Reads what a `BinaryWriter` wrote, in the same order, and never beyond the end of its bytes.
#pragma once

#include "data/serializer/binary_writer.h"
#include "data/serializer/format_version.h"

#include <array>
#include <string>
#include <utility>

namespace sitework {

/// Throws a `FormatError` when a value or a count does not fit the bytes that are left. The bytes must outlive it.
class BinaryReader {
public:
    explicit BinaryReader(ByteSpan bytes, FormatVersion version = FormatVersion::Newest())
        : bytes(bytes), version(version) {}
    explicit BinaryReader(Bytes&&, FormatVersion = {}) = delete;

    /// Of the document that the bytes come from.
    FormatVersion Version() const { return version; }

    std::uint8_t ReadByte() { return ReadRaw<std::uint8_t>(); }
    bool ReadBoolean() { return ReadByte() != 0; }
    char16_t ReadChar() { return ReadRaw<char16_t>(); }
    std::int16_t ReadInt16() { return ReadRaw<std::int16_t>(); }
    std::uint16_t ReadUInt16() { return ReadRaw<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadRaw<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadRaw<std::uint32_t>(); }
    std::int64_t ReadInt64() { return ReadRaw<std::int64_t>(); }
    std::uint64_t ReadUInt64() { return ReadRaw<std::uint64_t>(); }
    float ReadSingle() { return ReadRaw<float>(); }
    double ReadDouble() { return ReadRaw<double>(); }
    Decimal ReadDecimal() { return ReadRaw<Decimal>(); }
    std::string ReadString() { return std::string(AsText(ReadBytes(ReadLength()))); }

    Vector2 ReadVector2();
    Vector3 ReadVector3();
    Vector4 ReadVector4();
    Quaternion ReadQuaternion();
    Color ReadColor();
    Color32 ReadColor32();
    Bounds ReadBounds();
    Plane ReadPlane();
    Rect ReadRect();
    IntPoint3 ReadIntPoint3();
    Matrix4x4 ReadMatrix4x4();
    Resolution ReadResolution();

    /// A count of things that follow, each of at least `smallestSize` bytes. Read every stored count with this.
    std::size_t ReadLength(std::size_t smallestSize = 1) {
        const std::size_t count = ReadUInt32();
        EnsureReadable(count * smallestSize);
        return count;
    }

    ByteSpan ReadBytes(std::size_t count) {
        EnsureReadable(count);
        position += count;
        return {bytes.data() + position - count, count};
    }

    void EnsureReadable(std::size_t count) const {
        if (count > Remaining()) [[unlikely]] {
            FailAtEnd(count);
        }
    }

    /// What `BinaryWriter::WriteObject` wrote. A record has `void Read(BinaryReader&)`.
    template <class T>
    T ReadObject();

    std::size_t Position() const { return position; }
    std::size_t Remaining() const { return bytes.size() - position; }

private:
    template <class T>
    T ReadRaw() {
        T value;
        std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
        return value;
    }

    /// `Count` numbers that lie one after another, copied at once when they are all there and read one by one when
    /// they are not, so that a value cut short fails at the same byte, with the same message, as ever.
    template <class Number, std::size_t Count>
    std::array<Number, Count> ReadNumbers() {
        std::array<Number, Count> numbers;
        if (Remaining() >= sizeof numbers) [[likely]] {
            std::memcpy(numbers.data(), bytes.data() + position, sizeof numbers);
            position += sizeof numbers;
        } else {
            for (Number& number : numbers) {
                number = ReadRaw<Number>();
            }
        }
        return numbers;
    }

    template <class T>
    T ReadList();

    template <class T>
    T ReadDictionary();

    [[noreturn]] void FailAtEnd(std::size_t needed) const;

    void ReadValue(bool& value) { value = ReadBoolean(); }
    void ReadValue(std::string& value) { value = ReadString(); }
    void ReadValue(Decimal& value) { value = ReadDecimal(); }
    void ReadValue(Vector2& value);
    void ReadValue(Vector3& value);
    void ReadValue(Vector4& value);
    void ReadValue(Quaternion& value);
    void ReadValue(Color& value);
    void ReadValue(Color32& value);
    void ReadValue(Bounds& value);
    void ReadValue(Plane& value);
    void ReadValue(Rect& value);
    void ReadValue(IntPoint3& value);
    void ReadValue(Matrix4x4& value);
    void ReadValue(Resolution& value);

    ByteSpan bytes;
    std::size_t position = 0;
    FormatVersion version;
};

template <class T>
T BinaryReader::ReadObject() {
    if constexpr (ReadableRecord<T>) {
        T record{};
        record.Read(*this);
        return record;
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return ReadRaw<T>();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ReadInt32());
    } else if constexpr (OwningPointer<T>) {
        T record = std::make_unique<typename T::element_type>();
        record->Read(*this);
        return record;
    } else if constexpr (DictionaryType<T>) {
        return ReadDictionary<T>();
    } else if constexpr (ListType<T>) {
        return ReadList<T>();
    } else {
        T value{};
        ReadValue(value);
        return value;
    }
}

template <class T>
T BinaryReader::ReadList() {
    using Element = typename T::value_type;
    if constexpr (std::is_same_v<T, std::vector<Element>> && std::is_arithmetic_v<Element> &&
                  !std::is_same_v<Element, bool>) {
        // Numbers lie in the data as they lie in memory, so a list of them is one copy.
        const ByteSpan run = ReadBytes(ReadLength(sizeof(Element)) * sizeof(Element));
        T list(run.size() / sizeof(Element));
        if (!run.empty()) {
            std::memcpy(list.data(), run.data(), run.size());
        }
        return list;
    }
    T list;
    const std::size_t count = ReadLength();
    if constexpr (requires { list.reserve(count); }) {
        list.reserve(count); // bounded by the bytes that are left
    }
    for (std::size_t left = count; left > 0; --left) {
        if constexpr (ReadableRecord<Element> && requires { list.emplace_back().Read(*this); }) {
            list.emplace_back().Read(*this); // in its place, with no move
        } else {
            list.push_back(ReadObject<Element>());
        }
    }
    return list;
}

template <class T>
T BinaryReader::ReadDictionary() {
    T dictionary;
    for (std::size_t left = ReadLength(); left > 0; --left) {
        const std::size_t sizeBefore = dictionary.size();
        auto& mapped = dictionary[ReadObject<typename T::key_type>()];
        if (dictionary.size() == sizeBefore) {
            throw FormatError("A stored dictionary holds a key twice");
        }
        mapped = ReadObject<typename T::mapped_type>();
    }
    return dictionary;
}

} // namespace sitework
