// The content fields of a class with their types erased: what loading, copying and checking walk.
#include "engine_api/resources/field_list.h"

#include "engine_api/resources/content_node.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {
namespace {

// The owner has to be the address of the complete object, since the offset is added to it as it
// stands. HierarchyBuilder gets that address from a component reference with a dynamic_cast to
// void*.
void* At(void* owner, const FieldList::Field& field) {
    return static_cast<std::byte*>(owner) + field.offset;
}

const void* At(const void* owner, const FieldList::Field& field) {
    return static_cast<const std::byte*>(owner) + field.offset;
}

} // namespace

// A field that the node does not mention keeps the value it had.
void FieldList::Read(void* owner, const ContentNode& node, const ReferenceScope& scope) const {
    for (const ContentNode& entry : node.Entries()) {
        ReadEntry(owner, entry, scope);
    }
}

void FieldList::ReadEntry(void* owner, const ContentNode& entry, const ReferenceScope& scope) const {
    // From the back, so that a class's own field hides one that it inherits.
    const auto field = std::find_if(fields.rbegin(), fields.rend(), [&](auto& f) { return f.name == entry.Key(); });
    // Fail does not return, so past this block the iterator points at a field.
    if (field == fields.rend()) {
        std::vector<std::string_view> known(fields.size());
        std::ranges::transform(fields, known.begin(), &Field::name);
        entry.Fail(fmt::format("unknown field '{}' (known: {})", entry.Key(), fmt::join(known, ", ")));
    }
    // A shorthand goes before the operations and gets no scope, so it cannot resolve references to
    // other objects.
    if (field->shorthand) {
        field->shorthand(At(owner, *field), entry);
    } else {
        field->operations->read(At(owner, *field), entry, scope);
    }
}

// A field may come without operations, and such a field is skipped here.
void FieldList::Copy(void* to, const void* from, const CloneMap& map) const {
    for (const Field& field : fields) {
        if (field.operations) {
            field.operations->copy(At(to, field), At(from, field), map);
        }
    }
}

// Gives the first unset field in list order as a dotted path, or an empty string when nothing is
// missing. If the field "door" is set but its value reports "hinge", the result is "door.hinge".
std::string FieldList::FindUnset(const void* owner) const {
    for (const Field& field : fields) {
        if (field.isSet && !field.isSet(At(owner, field))) {
            return std::string(field.name);
        }
        if (field.operations) {
            if (const std::string inner = field.operations->findUnset(At(owner, field)); !inner.empty()) {
                return fmt::format("{}.{}", field.name, inner);
            }
        }
    }
    return {};
}

} // namespace sitework
