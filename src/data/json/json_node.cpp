// A node of a JSON tree: an array, an object, a value, or the stand-in for a member that is missing.
#include "data/json/json_node.h"

#include "data/json/json_array.h"
#include "data/json/json_number_text.h"
#include "data/json/json_object.h"
#include "data/json/json_value.h"
#include "data/json/json_value_builder.h"
#include "data/serializer/binary_reader.h"
#include "foundation/io/base64.h"
#include "foundation/io/stream.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

namespace sitework {

namespace {

/// A length of the binary form: seven bits to a byte, lowest first, the high bit on all but the last.
std::size_t ReadVariableLength(BinaryReader& reader) {
    // A text length of 300 is stored as the bytes 0xAC 0x02: 0x2C gives 44 and 2 << 7 adds 256. A
    // fifth byte lands at shift 28, where just four of the 32 bits are left. Refusing values above
    // 0x0F there also refuses a set high bit, so the loop ends by the fifth byte.
    constexpr int kMaxShift = 28;
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = reader.ReadByte();
        if (shift == kMaxShift && byte > 0x0F) {
            throw FormatError("A JSON text length does not fit 32 bits");
        }
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return length;
        }
    }
}

std::string ReadJsonString(BinaryReader& reader) {
    // The length stands before the text, and the bytes are copied into a string of their own.
    return std::string(AsText(reader.ReadBytes(ReadVariableLength(reader))));
}

std::int32_t ReadCount(BinaryReader& reader) {
    const std::int32_t count = reader.ReadInt32();
    // Checked before a caller starts its loop, so a damaged count fails at once: 5 children with 3
    // bytes left are refused.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining()) { // every child takes a byte at least
        throw FormatError(fmt::format("A JSON container cannot hold {} children", count));
    }
    return count;
}

} // namespace

// These base versions find nothing and change nothing, so a kind of node overrides just the access
// it supports. An array, for instance, keeps the removal by key from here, which gives null.
JsonNodePtr JsonNode::At(int) {
    return nullptr;
}

void JsonNode::SetAt(int, JsonNodePtr) {}

JsonNodePtr JsonNode::At(const std::string&) {
    return nullptr;
}

void JsonNode::SetAt(const std::string&, JsonNodePtr) {}

void JsonNode::Add(const std::string&, JsonNodePtr) {}

JsonNodePtr JsonNode::Remove(const std::string&) {
    return nullptr;
}

JsonNodePtr JsonNode::Remove(int) {
    return nullptr;
}

// The text comes from the virtual `Value`, which is empty for containers, so they read as 0. The
// whole text must be an integer: "12.5" gives 0, not 12.
int JsonNode::AsInt() {
    return ParseJsonInt(Value()).value_or(0);
}

void JsonNode::SetInt(int value) {
    // The text goes first, because `JsonValue::SetValue` sets the tag to String. In the other
    // order the Int tag would be lost and `ToJson` would quote the number. The other setters below
    // keep the same order.
    SetValue(std::to_string(value));
    tag = JsonTag::Int;
}

float JsonNode::AsFloat() {
    return ParseJsonFloat(Value()).value_or(0.0f);
}

void JsonNode::SetFloat(float value) {
    SetValue(JsonNumberText(value));
    tag = JsonTag::Float;
}

double JsonNode::AsDouble() {
    return ParseJsonDouble(Value()).value_or(0.0);
}

void JsonNode::SetDouble(double value) {
    SetValue(JsonNumberText(value));
    tag = JsonTag::Double;
}

bool JsonNode::AsBool() {
    const std::string text = Value();
    // Text that is neither word counts as true when there is any of it, so "0" and a single blank
    // are true and the empty text is false.
    return ParseJsonBool(text).value_or(!text.empty());
}

void JsonNode::SetBool(bool value) {
    SetValue(value ? "true" : "false");
    tag = JsonTag::Bool;
}

JsonNodePtr JsonNode::Deserialize(BinaryReader& reader) {
    return Deserialize(reader, 0);
}

JsonNodePtr JsonNode::Deserialize(BinaryReader& reader, int depth) {
    // The root has depth 0, so depth 512 still passes and 513 throws. The check comes before the
    // byte is read and bounds the recursion.
    if (depth > kMaxDepth) {
        throw FormatError("A JSON tree is nested too deeply");
    }
    const std::uint8_t tag = reader.ReadByte();
    // The enum has a fixed underlying type, so casting any byte is well defined. A byte that
    // matches no case leaves the switch and meets the throw at the end, as None does.
    switch (static_cast<JsonTag>(tag)) {
    case JsonTag::Array: {
        auto array = std::make_shared<JsonArray>();
        // The count is read once, when the loop starts; from then on the reader stands at the
        // children.
        for (std::int32_t left = ReadCount(reader); left > 0; --left) {
            array->Add(Deserialize(reader, depth + 1));
        }
        return array;
    }
    case JsonTag::Object: {
        auto object = std::make_shared<JsonObject>();
        for (std::int32_t left = ReadCount(reader); left > 0; --left) {
            // The key is read in a statement of its own because it precedes the child in the data.
            // `SetAt` is used instead of `Add` so that an empty key stays empty and gets no
            // made-up one. A repeated key replaces the earlier child, leaving fewer members than
            // the count.
            std::string key = ReadJsonString(reader);
            object->SetAt(key, Deserialize(reader, depth + 1));
        }
        return object;
    }
    case JsonTag::String: return std::make_shared<JsonValue>(ReadJsonString(reader));
    case JsonTag::Int: return std::make_shared<JsonValue>(static_cast<int>(reader.ReadInt32()));
    case JsonTag::Double: return std::make_shared<JsonValue>(reader.ReadDouble());
    case JsonTag::Bool: return std::make_shared<JsonValue>(reader.ReadBoolean());
    case JsonTag::Float: return std::make_shared<JsonValue>(reader.ReadSingle());
    case JsonTag::None: break;
    }
    throw FormatError(fmt::format("A JSON node has the unknown tag {}", tag));
}

void JsonNode::WriteText(BinaryWriter& writer, std::string_view text) {
    std::size_t length = text.size();
    // Writes the form that `ReadVariableLength` reads. The narrowing cast keeps the low seven bits
    // and the flag: 300 gives 0xAC, then 300 >> 7 = 2 is written without the flag. Lengths below
    // 128 take one byte.
    for (; length >= 0x80; length >>= 7) {
        writer.WriteByte(static_cast<std::uint8_t>(length | 0x80));
    }
    writer.WriteByte(static_cast<std::uint8_t>(length));
    writer.WriteBytes(AsBytes(text));
}

Bytes JsonNode::SaveToBytes() const {
    // The virtual `Serialize` of the root writes its children in turn, so one writer collects the
    // whole tree.
    BinaryWriter writer;
    Serialize(writer);
    return writer.TakeBytes();
}

void JsonNode::SaveToStream(Stream& stream) const {
    // The tree is serialized in full before the stream is touched, so an exception from
    // serializing leaves nothing half written.
    stream.Write(SaveToBytes());
}

JsonNodePtr JsonNode::LoadFromStream(Stream& stream) {
    // The local owns the bytes while `LoadFromBytes` reads them through a span; it must live until
    // the tree is built.
    const Bytes bytes = stream.ReadToEnd();
    return LoadFromBytes(bytes);
}

void JsonNode::SaveToFile(const std::filesystem::path& path) const {
    WriteFileAtomically(path, SaveToBytes());
}

std::string JsonNode::SaveToBase64() const {
    return EncodeBase64(SaveToBytes());
}

JsonNodePtr JsonNode::LoadFromBytes(ByteSpan bytes) {
    BinaryReader reader(bytes);
    // Reads one node with all it contains; bytes behind that node are not looked at here.
    return Deserialize(reader);
}

JsonNodePtr JsonNode::LoadFromFile(const std::filesystem::path& path) {
    const Bytes bytes = ReadFile(path);
    return LoadFromBytes(bytes);
}

JsonNodePtr JsonNode::LoadFromBase64(std::string_view text) {
    // The decoded bytes are a temporary that lives to the end of this statement, by which time the
    // tree is complete.
    return LoadFromBytes(DecodeBase64(text));
}

Bytes JsonNode::SaveToCompressedBytes() const {
    throw FormatError("JSON trees have no compressed form");
}

JsonNodePtr JsonNode::LoadFromCompressedBytes(ByteSpan) {
    throw FormatError("JSON trees have no compressed form");
}

} // namespace sitework
