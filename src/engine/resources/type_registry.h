/// The classes that content can name. Filled as the program starts and constant from then on.
#pragma once

#include "engine_api/resources/field_table.h"

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sitework::engine {

template <class Type>
class TypeRegistry {
public:
    void Add(const Type& type) {
        const auto [entry, isNew] = byName.emplace(type.name, type);
        if (!isNew) {
            throw std::logic_error("two classes are named " + std::string(type.name));
        }
        byType.emplace(type.type, &entry->second);
        created.emplace(&entry->second, 0);
    }

    /// One more of `type`, a class of this registry, was made.
    void NoteCreated(const Type& type) { ++created.find(&type)->second; }

    /// How many of `type` were made since the program started.
    std::uint64_t CreatedCount(const Type& type) const {
        const auto entry = created.find(&type);
        return entry == created.end() ? 0 : entry->second;
    }

    const Type* Find(std::string_view name) const {
        const auto entry = byName.find(name);
        return entry == byName.end() ? nullptr : &entry->second;
    }

    /// Every class, in no particular order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [name, type] : byName) {
            visit(type);
        }
    }

    const Type* Find(const std::type_info& type) const {
        const auto entry = byType.find(type);
        return entry == byType.end() ? nullptr : entry->second;
    }

private:
    std::unordered_map<std::string_view, Type> byName;
    std::unordered_map<std::type_index, const Type*> byType;
    std::unordered_map<const Type*, std::uint64_t> created;
};

TypeRegistry<ComponentType>& ComponentTypes();
TypeRegistry<ContentType<ContentVariant>>& VariantTypes();

/// The component classes of which at least one was put on an object, each once, sorted by name.
std::vector<const ComponentType*> CreatedComponentTypes();

/// The component classes that content can name among those that `type` derives from, nearest first.
std::vector<const ComponentType*> ComponentBasesOf(const ComponentType& type);

/// The name of a class without its namespaces, for messages.
std::string ReadableName(const std::type_info& type);

} // namespace sitework::engine
