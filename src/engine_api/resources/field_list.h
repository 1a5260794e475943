/// The content fields of a class with their types erased: what loading, copying and checking walk.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class CloneMap;
class ContentNode;
class Object;

/// Finds the objects that references in a content file name.
class ReferenceScope {
public:
    using Filter = bool (*)(Object&);

    virtual ~ReferenceScope() = default;

    /// The object or component at the path in `node` that passes `accepts`. This one knows only prefabs ("@path").
    virtual Object& Resolve(const ContentNode& node, Filter accepts) const;
};

/// The copy that `map` holds for `original`, or `original` itself when it lies outside what is being copied.
Object* Remap(const CloneMap& map, Object* original);

/// What can be done with a value of some one type.
struct FieldOperations {
    void (*read)(void* value, const ContentNode& node, const ReferenceScope& scope);
    void (*copy)(void* to, const void* from, const CloneMap& map);
    std::string (*findUnset)(const void* value);
};

class FieldList {
public:
    struct Field {
        std::string_view name;
        std::ptrdiff_t offset = 0;
        const FieldOperations* operations = nullptr;
        bool (*isSet)(const void* value) = nullptr; // only a required field has it
        std::function<void(void* owner, const ContentNode&)> shorthand;
    };

    void Add(Field field) { fields.push_back(std::move(field)); }

    /// Sets the fields that the map `node` names, in its order, and leaves the others. An unknown name fails.
    void Read(void* owner, const ContentNode& node, const ReferenceScope& scope) const;
    void ReadEntry(void* owner, const ContentNode& entry, const ReferenceScope& scope) const;
    void Copy(void* to, const void* from, const CloneMap& map) const;
    /// The name of the first required field that is not set ("wheels.hub"), or nothing.
    std::string FindUnset(const void* owner) const;

private:
    std::vector<Field> fields;
};

} // namespace sitework
