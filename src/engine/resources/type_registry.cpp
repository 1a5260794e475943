// The classes that content can name.
#include "engine/resources/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace sitework {

engine::TypeRegistry<ComponentType>& engine::ComponentTypes() {
    static TypeRegistry<ComponentType> types;
    return types;
}

engine::TypeRegistry<ContentType<ContentVariant>>& engine::VariantTypes() {
    static TypeRegistry<ContentType<ContentVariant>> types;
    return types;
}

std::string engine::ReadableName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    const std::string_view name = full ? full.get() : type.name();
    return std::string(name.substr(name.substr(0, name.find('<')).rfind(':') + 1));
}

bool detail::RegisterComponent(const ComponentType& type) {
    engine::ComponentTypes().Add(type);
    return true;
}

bool detail::RegisterVariant(ContentType<ContentVariant> type) {
    engine::VariantTypes().Add(type);
    return true;
}

} // namespace sitework
