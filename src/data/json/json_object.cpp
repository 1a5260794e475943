// A JSON object: members by key, in the order in which they were added.
#include "data/json/json_object.h"

#include "data/json/json_text.h"
#include "data/json/json_value_builder.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/system/guid.h"

namespace sitework {

JsonNodePtr JsonObject::At(const std::string& key) {
    if (const auto found = places.find(key); found != places.end()) {
        return members[found->second].second;
    }
    return std::make_shared<JsonValueBuilder>(shared_from_this(), key);
}

void JsonObject::SetAt(const std::string& key, JsonNodePtr node) {
    // `members` holds the order and `places` maps each key to its index there; both must change
    // together.
    if (const auto found = places.find(key); found != places.end()) {
        members[found->second].second = std::move(node);
    } else {
        // The size before the append is the index of the new member: with two members present, the
        // third gets place 2. Appending first would record a place one too high.
        places.emplace(key, members.size());
        members.emplace_back(key, std::move(node));
    }
}

JsonNodePtr JsonObject::At(int index) {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return members[static_cast<std::size_t>(index)].second;
}

void JsonObject::SetAt(int index, JsonNodePtr node) {
    // A position out of range is ignored, since there is no key under which a new member could be
    // added.
    if (index >= 0 && index < Count()) {
        members[static_cast<std::size_t>(index)].second = std::move(node);
    }
}

void JsonObject::Add(const std::string& key, JsonNodePtr node) {
    // Goes through `SetAt`, so adding under a key that exists replaces that member and the keys
    // stay unique.
    SetAt(key.empty() ? Guid::NewGuid().ToString() : key, std::move(node));
}

JsonNodePtr JsonObject::Remove(const std::string& key) {
    const auto found = places.find(key);
    if (found == places.end()) {
        return nullptr;
    }
    // The pointer is copied before `RemoveAt` erases the entry that holds it. The index is passed
    // by value, so it outlives the map entry behind `found`.
    JsonNodePtr removed = members[found->second].second;
    RemoveAt(found->second);
    return removed;
}

JsonNodePtr JsonObject::Remove(int index) {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    JsonNodePtr removed = members[static_cast<std::size_t>(index)].second;
    RemoveAt(static_cast<std::size_t>(index));
    return removed;
}

JsonNodePtr JsonObject::Remove(const JsonNodePtr& node) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        const JsonNodePtr& member = members[i].second;
        if (member == node || (IsNone(member) && IsNone(node))) {
            RemoveAt(i);
            // `member` refers into the vector and is no longer valid after `RemoveAt`, so the
            // argument is returned.
            return node;
        }
    }
    return nullptr;
}

void JsonObject::RemoveAt(std::size_t index) {
    // The map entry goes first, while the key can still be read from `members`. Later members then
    // move down by one and their places are rewritten: removing b from a, b, c gives c place 1
    // instead of 2. The cost grows with the number of members behind the gap.
    places.erase(members[index].first);
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < members.size(); ++i) {
        places[members[i].first] = i;
    }
}

std::vector<JsonNodePtr> JsonObject::Children() const {
    // The list is a copy but the nodes are shared: a caller may add or remove members while
    // walking it, and a change to a node shows in the tree.
    std::vector<JsonNodePtr> children;
    children.reserve(members.size());
    for (const Member& member : members) {
        children.push_back(member.second);
    }
    return children;
}

std::string JsonObject::ToString() const {
    std::string text = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Two members with the values 1 and 2 give {"a":"1", "b":"2"}. Keys are escaped like
        // values, so a quotation mark in a key cannot end it early.
        text += (i > 0 ? ", \"" : "\"") + JsonText::Escape(members[i].first) + "\":" + members[i].second->ToString();
    }
    return text + "}";
}

std::string JsonObject::ToIndentedString(const std::string& prefix) const {
    std::string text = "{ ";
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The brackets around the line start make it a `std::string` first, because two plain
        // literals cannot be joined with a plus. The child gets the longer prefix for its own
        // lines, and the closing brace returns to this one.
        text += (i > 0 ? ", " : "") + ("\n" + prefix + "   \"") + JsonText::Escape(members[i].first) +
                "\" : " + members[i].second->ToIndentedString(prefix + "   ");
    }
    return text + "\n" + prefix + "}";
}

std::string JsonObject::ToJson(int level) const {
    // Level 0 indents by two blanks and level 1 by four; the closing brace uses the same indent as
    // the members.
    const std::string indent(static_cast<std::size_t>(2 * (level + 1)), ' ');
    std::string text = "{ ";
    for (std::size_t i = 0; i < members.size(); ++i) {
        text += (i > 0 ? ", " : "") + ("\n" + indent + "\"") + JsonText::Escape(members[i].first) +
                "\": " + members[i].second->ToJson(level + 1);
    }
    return text + "\n" + indent + "}";
}

std::shared_ptr<JsonObject> JsonObject::AsObject() {
    // The result shares ownership with the pointers that already hold this object. The static cast
    // is enough, since `this` is known to be a `JsonObject`.
    return std::static_pointer_cast<JsonObject>(shared_from_this());
}

void JsonObject::Serialize(BinaryWriter& writer) const {
    // Tag, count, then key and child for each member: `JsonNode::Deserialize` reads in exactly
    // this order, so both must change together.
    writer.WriteByte(static_cast<std::uint8_t>(JsonTag::Object));
    writer.WriteInt32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members) {
        WriteText(writer, member.first);
        member.second->Serialize(writer);
    }
}

} // namespace sitework
