/// Byte strings for the save record tests: a record's bytes, a record read back from bytes (checking that every
/// byte is read), and the raw pieces that the expected bytes are built of.
#pragma once

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace sitework::test {

inline Bytes BytesOf(const auto& value) {
    BinaryWriter writer;
    value.Write(writer);
    return writer.TakeBytes();
}

template <class T>
T ReadBack(const Bytes& bytes, FormatVersion version = FormatVersion::Newest()) {
    BinaryReader reader(bytes, version);
    T value;
    value.Read(reader);
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read";
    return value;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

template <class T>
Bytes Raw(T value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

inline Bytes Text(std::string_view text) {
    BinaryWriter writer;
    writer.WriteString(text);
    return writer.TakeBytes();
}

inline Bytes Floats(std::initializer_list<float> values) {
    Bytes all;
    for (const float value : values) {
        const Bytes one = Raw(value);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

} // namespace sitework::test
