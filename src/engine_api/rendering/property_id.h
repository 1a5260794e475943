/// The name of a shader value or keyword, turned into a number once.
#pragma once

#include <string>
#include <string_view>

namespace sitework {

/// The name is that of the uniform. Ids last as long as the program, so they may be constants:
/// `const PropertyId kFogColor("fogColor");`. A name that no shader uses is harmless.
class PropertyId {
public:
    /// Names nothing.
    PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    int Value() const { return value; }
    const std::string& Name() const;

    bool operator==(const PropertyId&) const = default;

private:
    int value = 0;
};

} // namespace sitework
