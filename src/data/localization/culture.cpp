// A language, perhaps of one region, by a tag such as "de" or "pt-BR".
#include "data/localization/culture.h"

#include "engine_api/system/application.h"
#include "foundation/text/ascii.h"

#include <algorithm>
#include <span>

namespace sitework {

namespace {

// Makes cultures from free-form tags or the engine's languages, and cuts a culture down to its
// language key. The tags made here have one spelling each: two small letters, optionally with a
// hyphen and two capitals, or one of the two Chinese script names. Comparing cultures as plain
// text and cutting the key by position both rest on that.
constexpr std::string_view kSimplifiedChinese = "zh-Hans";
constexpr std::string_view kTraditionalChinese = "zh-Hant";
constexpr std::size_t kCodeLength = 2;

// Accepts a to z only, so capitals must be lowered first. An empty view passes, which is why
// callers check the length as well.
bool IsLetters(std::string_view lowered) {
    return std::all_of(lowered.begin(), lowered.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

std::optional<Culture> Culture::FromName(std::string_view name) {
    std::string tag = ToLower(name);
    if (tag == "zh-hans" || tag == "zh-chs") {
        return Culture(kSimplifiedChinese);
    }
    if (tag == "zh-hant" || tag == "zh-cht") {
        return Culture(kTraditionalChinese);
    }
    if (tag.size() == kCodeLength && IsLetters(tag)) {
        return Culture(tag);
    }
    constexpr std::size_t kRegionStart = kCodeLength + 1;
    // The size test, 3 + 2 = 5, comes first and keeps the index and both substrings in range.
    if (tag.size() != kRegionStart + kCodeLength || tag[kCodeLength] != '-' ||
        !IsLetters(tag.substr(0, kCodeLength) + tag.substr(kRegionStart))) {
        return std::nullopt;
    }
    for (char& letter : std::span(tag).subspan(kRegionStart)) {
        // The letters are known to be a to z here, so the shift gives capitals: "PT-br" was
        // lowered to "pt-br" and becomes "pt-BR".
        letter += 'A' - 'a';
    }
    return Culture(tag);
}

Culture Culture::ForSystemLanguage(SystemLanguage language) {
    switch (language) {
    // Chinese without a named script counts as simplified.
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return Culture(kSimplifiedChinese);
    case SystemLanguage::ChineseTraditional: return Culture(kTraditionalChinese);
    case SystemLanguage::Dutch: return Culture("nl");
    case SystemLanguage::French: return Culture("fr");
    case SystemLanguage::German: return German();
    case SystemLanguage::Italian: return Culture("it");
    case SystemLanguage::Japanese: return Culture("ja");
    case SystemLanguage::Korean: return Culture("ko");
    case SystemLanguage::Portuguese: return Culture("pt");
    case SystemLanguage::Russian: return Culture("ru");
    case SystemLanguage::Spanish: return Culture("es");
    case SystemLanguage::Turkish: return Culture("tr");
    default: return English();
    }
}

std::string Culture::LanguageKey() const {
    // "pt-BR" gives "pt", but both Chinese scripts would shrink to the same "zh", so they keep
    // their full names.
    return name == kSimplifiedChinese || name == kTraditionalChinese ? name : name.substr(0, kCodeLength);
}

} // namespace sitework
