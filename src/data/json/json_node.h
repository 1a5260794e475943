/// A node of a JSON tree: an array, an object, a value, or the stand-in for a member that is missing.
///
/// Reading is forgiving: a missing member answers with a stand-in that creates it when something is written through
/// it, and every value keeps its text and converts it when asked.
///
///     auto root = JsonText::Parse(R"({"speed": 12})");
///     int speed = root->At("speed")->AsInt();
///     root->At("limits")->At("max")->SetInt(40); // makes both members
#pragma once

#include "foundation/io/bytes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class JsonArray;
class JsonObject;
class JsonNode;
class Stream;

using JsonNodePtr = std::shared_ptr<JsonNode>;

/// The kind of a value node, and the leading byte of a node in the binary form.
enum class JsonTag : std::int32_t {
    None = 0,
    Array = 1,
    Object = 2,
    String = 3,
    Int = 4,
    Double = 5,
    Bool = 6,
    Float = 7
};

class JsonNode : public std::enable_shared_from_this<JsonNode> {
public:
    /// Deeper trees are refused when read, so that nothing that walks a tree can run out of stack.
    static constexpr int kMaxDepth = 512;

    JsonNode() = default;
    JsonNode(const JsonNode&) = delete;
    JsonNode& operator=(const JsonNode&) = delete;
    virtual ~JsonNode() = default;

    JsonTag Tag() const { return tag; }
    void SetTag(JsonTag value) { tag = value; }

    /// A child, or a stand-in where there is none. Array and object give null only for positions out of range.
    virtual JsonNodePtr At(int index);
    virtual void SetAt(int index, JsonNodePtr node);
    virtual JsonNodePtr At(const std::string& key);
    virtual void SetAt(const std::string& key, JsonNodePtr node);

    virtual std::string Value() const { return {}; }
    virtual void SetValue(std::string) {}

    virtual int Count() const { return 0; }
    virtual void Add(const std::string& key, JsonNodePtr node);
    void Add(JsonNodePtr node) { Add({}, std::move(node)); }
    virtual JsonNodePtr Remove(const std::string& key);
    virtual JsonNodePtr Remove(int index);
    virtual JsonNodePtr Remove(const JsonNodePtr& node) { return node; }
    virtual std::vector<JsonNodePtr> Children() const { return {}; }

    /// On one line, with every value quoted.
    virtual std::string ToString() const = 0;
    /// One child to a line, each level three blanks further in, every value quoted.
    virtual std::string ToIndentedString(const std::string& prefix) const = 0;
    /// One child to a line, numbers and booleans bare.
    virtual std::string ToJson(int level = 0) const = 0;

    /// 0 for a text that is no number.
    virtual int AsInt();
    virtual void SetInt(int value);
    virtual float AsFloat();
    virtual void SetFloat(float value);
    virtual double AsDouble();
    virtual void SetDouble(double value);
    /// The words true and false in any case; otherwise whether there is any text.
    virtual bool AsBool();
    virtual void SetBool(bool value);

    /// This node when it is of that kind, else null. A stand-in becomes an empty one of that kind.
    virtual std::shared_ptr<JsonArray> AsArray() { return nullptr; }
    virtual std::shared_ptr<JsonObject> AsObject() { return nullptr; }

    /// Whether this stands in for a member that is missing: it compares equal to none.
    virtual bool IsMissing() const { return false; }

    /// The binary form: a tag byte, then the node's own data.
    virtual void Serialize(BinaryWriter&) const {}
    /// Throws a `FormatError` when the data is damaged or cut short.
    static JsonNodePtr Deserialize(BinaryReader& reader);

    Bytes SaveToBytes() const;
    void SaveToStream(Stream& stream) const;
    /// Replaces the file as a whole; makes its folder when it is missing.
    void SaveToFile(const std::filesystem::path& path) const;
    std::string SaveToBase64() const;
    static JsonNodePtr LoadFromBytes(ByteSpan bytes);
    /// From where the stream stands to its end.
    static JsonNodePtr LoadFromStream(Stream& stream);
    static JsonNodePtr LoadFromFile(const std::filesystem::path& path);
    static JsonNodePtr LoadFromBase64(std::string_view text);

    /// There is no compressed form: these always throw a `FormatError`.
    Bytes SaveToCompressedBytes() const;
    static JsonNodePtr LoadFromCompressedBytes(ByteSpan bytes);

protected:
    /// A text of the binary form: its length in the variable form, then its bytes.
    static void WriteText(BinaryWriter& writer, std::string_view text);

private:
    static JsonNodePtr Deserialize(BinaryReader& reader, int depth);

    JsonTag tag = JsonTag::None;
};

/// None and a stand-in for a missing member are equal; otherwise nodes are equal only to themselves.
inline bool IsNone(const JsonNodePtr& node) {
    return !node || node->IsMissing();
}

} // namespace sitework
