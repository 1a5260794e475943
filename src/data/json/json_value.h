/// A JSON value. It keeps its text, and its tag says what was last stored into it.
#pragma once

#include "data/json/json_node.h"

namespace sitework {

class JsonValue final : public JsonNode {
public:
    explicit JsonValue(std::string text = {});
    /// Without this a literal would pick the boolean.
    explicit JsonValue(const char* text) : JsonValue(std::string(text)) {}
    explicit JsonValue(int value) { SetInt(value); }
    explicit JsonValue(float value) { SetFloat(value); }
    explicit JsonValue(double value) { SetDouble(value); }
    explicit JsonValue(bool value) { SetBool(value); }

    std::string Value() const override { return text; }
    void SetValue(std::string value) override;

    std::string ToString() const override;
    std::string ToIndentedString(const std::string& prefix) const override;
    /// Throws a `FormatError` for a tag that no value has.
    std::string ToJson(int level) const override;

    /// As the narrowest kind whose text reads back the same, whatever the tag.
    void Serialize(BinaryWriter& writer) const override;

private:
    std::string text;
};

} // namespace sitework
