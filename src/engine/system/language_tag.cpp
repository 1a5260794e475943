// Reads the player's language from the locale.
#include "engine/system/language_tag.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sitework::engine {

namespace {

/// The first row that fits wins.
constexpr std::pair<std::string_view, SystemLanguage> kLanguages[] = {
    {"zh-TW", SystemLanguage::ChineseTraditional},
    {"zh-HK", SystemLanguage::ChineseTraditional},
    {"zh-CN", SystemLanguage::ChineseSimplified},
    {"zh-SG", SystemLanguage::ChineseSimplified},
    {"zh", SystemLanguage::Chinese},
    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},
    {"tr", SystemLanguage::Turkish},
};

} // namespace

// Cuts at the first '.' or '@', so the encoding and the modifier both go: "de_DE@euro" gives
// "de-DE". When neither is present the search gives npos, and the whole text is kept.
std::string LanguageTagOfLocale(std::string_view locale) {
    std::string tag(locale.substr(0, locale.find_first_of(".@")));
    // Tested after the cut, so "C.UTF-8" counts as "C" too.
    if (tag.empty() || tag == "C" || tag == "POSIX") {
        return "en";
    }
    std::ranges::replace(tag, '_', '-');
    return tag;
}

std::string EnvironmentLanguageTag() {
    // The order is that of POSIX: LC_ALL outranks LC_MESSAGES, and LANG is the last resort. A
    // variable set to nothing counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = std::getenv(variable); locale && locale[0] != '\0') {
            return LanguageTagOfLocale(locale);
        }
    }
    return LanguageTagOfLocale({});
}

SystemLanguage LanguageOfTag(std::string_view tag) {
    const std::string_view withoutRegion = tag.substr(0, tag.find('-'));
    for (const auto& [known, language] : kLanguages) {
        // Comparing both forms in one pass relies on the table's order: "zh-TW" meets its own row
        // before the plain "zh", while "pt-BR" matches through "pt". The comparison is
        // case-sensitive.
        if (known == tag || known == withoutRegion) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

} // namespace sitework::engine
