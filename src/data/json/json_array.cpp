// A JSON array: children in order.
#include "data/json/json_array.h"

#include "data/json/json_value_builder.h"
#include "data/serializer/binary_writer.h"

#include <algorithm>

namespace sitework {

JsonNodePtr JsonArray::At(int index) {
    if (index < 0 || index >= Count()) {
        return std::make_shared<JsonValueBuilder>(shared_from_this(), std::nullopt);
    }
    return children[static_cast<std::size_t>(index)];
}

void JsonArray::SetAt(int index, JsonNodePtr node) {
    if (index < 0 || index >= Count()) {
        children.push_back(std::move(node));
    } else {
        children[static_cast<std::size_t>(index)] = std::move(node);
    }
}

JsonNodePtr JsonArray::At(const std::string&) {
    return std::make_shared<JsonValueBuilder>(shared_from_this(), std::nullopt);
}

void JsonArray::SetAt(const std::string&, JsonNodePtr node) {
    children.push_back(std::move(node));
}

void JsonArray::Add(const std::string&, JsonNodePtr node) {
    children.push_back(std::move(node));
}

JsonNodePtr JsonArray::Remove(int index) {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    JsonNodePtr removed = std::move(children[static_cast<std::size_t>(index)]);
    children.erase(children.begin() + index);
    return removed;
}

JsonNodePtr JsonArray::Remove(const JsonNodePtr& node) {
    if (const auto found = std::find(children.begin(), children.end(), node); found != children.end()) {
        children.erase(found);
    }
    return node;
}

std::string JsonArray::ToString() const {
    std::string text = "[ ";
    for (std::size_t i = 0; i < children.size(); ++i) {
        text += (i > 0 ? ", " : "") + children[i]->ToString();
    }
    return text + " ]";
}

std::string JsonArray::ToIndentedString(const std::string& prefix) const {
    std::string text = "[ ";
    for (std::size_t i = 0; i < children.size(); ++i) {
        text += (i > 0 ? ", " : "") + ("\n" + prefix + "   ") + children[i]->ToIndentedString(prefix + "   ");
    }
    return text + "\n" + prefix + "]";
}

std::string JsonArray::ToJson(int level) const {
    const std::string indent(static_cast<std::size_t>(2 * (level + 1)), ' ');
    std::string text = "[ ";
    for (std::size_t i = 0; i < children.size(); ++i) {
        text += (i > 0 ? ", " : "") + ("\n" + indent) + children[i]->ToJson(level + 1);
    }
    return text + "\n" + indent + "]";
}

std::shared_ptr<JsonArray> JsonArray::AsArray() {
    return std::static_pointer_cast<JsonArray>(shared_from_this());
}

void JsonArray::Serialize(BinaryWriter& writer) const {
    writer.WriteByte(static_cast<std::uint8_t>(JsonTag::Array));
    writer.WriteInt32(static_cast<std::int32_t>(children.size()));
    for (const JsonNodePtr& child : children) {
        child->Serialize(writer);
    }
}

} // namespace sitework
