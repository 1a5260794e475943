/// A JSON object: members by key, in the order in which they were added.
#pragma once

#include "data/json/json_node.h"

#include <unordered_map>
#include <utility>

namespace sitework {

class JsonObject final : public JsonNode {
public:
    using JsonNode::Add;
    using JsonNode::At;
    using JsonNode::Remove;
    using JsonNode::SetAt;

    using Member = std::pair<std::string, JsonNodePtr>;

    /// A stand-in for a missing key, which adds the member when it is written through.
    JsonNodePtr At(const std::string& key) override;
    /// Replacing a member keeps its place.
    void SetAt(const std::string& key, JsonNodePtr node) override;
    /// The member at that place; null out of range.
    JsonNodePtr At(int index) override;
    void SetAt(int index, JsonNodePtr node) override;

    int Count() const override { return static_cast<int>(members.size()); }
    /// An empty key gets one that is made up and unique.
    void Add(const std::string& key, JsonNodePtr node) override;
    JsonNodePtr Remove(const std::string& key) override;
    JsonNodePtr Remove(int index) override;
    JsonNodePtr Remove(const JsonNodePtr& node) override;
    std::vector<JsonNodePtr> Children() const override;

    std::string ToString() const override;
    std::string ToIndentedString(const std::string& prefix) const override;
    std::string ToJson(int level) const override;

    std::shared_ptr<JsonObject> AsObject() override;
    void Serialize(BinaryWriter& writer) const override;

    auto begin() const { return members.begin(); }
    auto end() const { return members.end(); }

private:
    void RemoveAt(std::size_t index);

    std::vector<Member> members;
    std::unordered_map<std::string, std::size_t> places;
};

} // namespace sitework
