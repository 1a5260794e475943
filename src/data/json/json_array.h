/// A JSON array: children in order.
#pragma once

#include "data/json/json_node.h"

namespace sitework {

class JsonArray final : public JsonNode {
public:
    using JsonNode::Add;
    using JsonNode::At;
    using JsonNode::Remove;
    using JsonNode::SetAt;

    /// A stand-in beyond the end. Setting beyond the end appends.
    JsonNodePtr At(int index) override;
    void SetAt(int index, JsonNodePtr node) override;
    /// Arrays have no keys: a stand-in that appends.
    JsonNodePtr At(const std::string& key) override;
    void SetAt(const std::string& key, JsonNodePtr node) override;

    int Count() const override { return static_cast<int>(children.size()); }
    /// Appends; the key plays no part.
    void Add(const std::string& key, JsonNodePtr node) override;
    JsonNodePtr Remove(int index) override;
    JsonNodePtr Remove(const JsonNodePtr& node) override;
    std::vector<JsonNodePtr> Children() const override { return children; }

    std::string ToString() const override;
    std::string ToIndentedString(const std::string& prefix) const override;
    std::string ToJson(int level) const override;

    std::shared_ptr<JsonArray> AsArray() override;
    void Serialize(BinaryWriter& writer) const override;

    auto begin() const { return children.begin(); }
    auto end() const { return children.end(); }

private:
    std::vector<JsonNodePtr> children;
};

} // namespace sitework
