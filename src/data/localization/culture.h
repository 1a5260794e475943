/// A language, perhaps of one region, by a tag such as "de" or "pt-BR".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sitework {

enum class SystemLanguage;

class Culture {
public:
    static Culture English() { return Culture("en"); }
    static Culture German() { return Culture("de"); }

    /// None when the name is no language tag. Any letter case and the older names of Chinese are accepted.
    static std::optional<Culture> FromName(std::string_view name);

    /// English for a language that the game does not know.
    static Culture ForSystemLanguage(SystemLanguage language);

    const std::string& Name() const { return name; }

    /// What the language preference stores: the two-letter code, or the full name for the two scripts of Chinese.
    std::string LanguageKey() const;

    bool operator==(const Culture&) const = default;

private:
    explicit Culture(std::string_view name) : name(name) {}

    std::string name;
};

} // namespace sitework
