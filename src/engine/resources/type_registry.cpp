// The classes that content can name.
#include "engine/resources/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace sitework {

namespace {

/// Every class that `type` derives from, directly or not, nearest first. In the ABI of both our compilers the
/// description of a class with bases says which they are.
void AddBaseClasses(const std::type_info& type, std::vector<const std::type_info*>& bases) {
    // A class without bases matches neither cast, which leaves this list empty and ends the
    // recursion.
    std::vector<const std::type_info*> direct;
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
        direct.push_back(single->__base_type);
    } else if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned int i = 0; i < several->__base_count; ++i) {
            direct.push_back(several->__base_info[i].__base_type);
        }
    }
    for (const std::type_info* base : direct) {
        // Descriptions are compared by value, since one class can have several type_info objects
        // in a program. A base reached by two paths is listed once.
        if (std::ranges::find_if(bases, [base](const std::type_info* known) { return *known == *base; }) ==
            bases.end()) {
            bases.push_back(base);
        }
    }
    // This second pass starts after all direct bases are listed: for D with bases B and C, where B
    // derives from A, the order is B, C, A.
    for (const std::type_info* base : direct) {
        AddBaseClasses(*base, bases);
    }
}

} // namespace

engine::TypeRegistry<ComponentType>& engine::ComponentTypes() {
    // Made on the first call, so a registration during static initialisation finds it ready,
    // whichever source file is initialised first.
    static TypeRegistry<ComponentType> types;
    return types;
}

engine::TypeRegistry<ContentType<ContentVariant>>& engine::VariantTypes() {
    static TypeRegistry<ContentType<ContentVariant>> types;
    return types;
}

std::vector<const ComponentType*> engine::CreatedComponentTypes() {
    std::vector<const ComponentType*> created;
    ComponentTypes().ForEach([&](const ComponentType& type) {
        if (ComponentTypes().CreatedCount(type) > 0) {
            // The pointer is to the registry's own entry, which stays put because the nodes of an
            // unordered_map don't move when it grows.
            created.push_back(&type);
        }
    });
    std::ranges::sort(created, {}, &ComponentType::name);
    return created;
}

std::vector<const ComponentType*> engine::ComponentBasesOf(const ComponentType& type) {
    std::vector<const std::type_info*> bases;
    AddBaseClasses(type.type, bases);
    std::vector<const ComponentType*> named;
    for (const std::type_info* base : bases) {
        // A base that content cannot name is left out, but its own bases are already in the list
        // and still get their turn.
        if (const ComponentType* registered = ComponentTypes().Find(*base)) {
            named.push_back(registered);
        }
    }
    return named;
}

std::string engine::ReadableName(const std::type_info& type) {
    // The demangler allocates with malloc, hence the deleter. It gives null when it fails, and
    // then the raw name is used.
    const std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    const std::string_view name = full ? full.get() : type.name();
    // The last colon is looked for only before the first '<', so those in template arguments don't
    // count: "a::Box<b::Item>" becomes "Box<b::Item>". Without a colon, rfind gives npos, and
    // adding 1 wraps to 0, which keeps the whole name.
    return std::string(name.substr(name.substr(0, name.find('<')).rfind(':') + 1));
}

// Add throws if the name is taken, so the result is true whenever there is one.
bool detail::RegisterComponent(const ComponentType& type) {
    engine::ComponentTypes().Add(type);
    return true;
}

bool detail::RegisterVariant(ContentType<ContentVariant> type) {
    engine::VariantTypes().Add(type);
    return true;
}

} // namespace sitework
