/// Stands in for a member that a JSON tree lacks. Writing through it adds the member to its parent.
#pragma once

#include "data/json/json_node.h"

#include <optional>

namespace sitework {

class JsonValueBuilder final : public JsonNode {
public:
    using JsonNode::Add;
    using JsonNode::At;
    using JsonNode::Remove;
    using JsonNode::SetAt;

    JsonValueBuilder(JsonNodePtr parent, std::optional<std::string> key)
        : parent(std::move(parent)), key(std::move(key)) {}

    JsonNodePtr At(int index) override;
    void SetAt(int index, JsonNodePtr node) override;
    JsonNodePtr At(const std::string& key) override;
    void SetAt(const std::string& key, JsonNodePtr node) override;
    void Add(const std::string& key, JsonNodePtr node) override;

    std::string ToString() const override { return {}; }
    std::string ToIndentedString(const std::string&) const override { return {}; }
    std::string ToJson(int) const override { return {}; }

    /// Reading a number or flag adds the member with its default.
    int AsInt() override;
    void SetInt(int value) override;
    float AsFloat() override;
    void SetFloat(float value) override;
    double AsDouble() override;
    void SetDouble(double value) override;
    bool AsBool() override;
    void SetBool(bool value) override;
    std::shared_ptr<JsonArray> AsArray() override;
    std::shared_ptr<JsonObject> AsObject() override;

    bool IsMissing() const override { return true; }

private:
    /// Only once: a second write finds no parent and throws `std::logic_error`.
    void Attach(JsonNodePtr node);

    JsonNodePtr parent;
    std::optional<std::string> key;
};

} // namespace sitework
