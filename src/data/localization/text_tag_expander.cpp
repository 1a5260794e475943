// Turns the inline tags of texts into coloured labels: `{machine:Excavator}`, `{text:Gravel}`, `{place:Quarry}`.
#include "data/localization/text_tag_expander.h"

#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/system/log.h"

namespace sitework {

namespace {

// The whole tag, its kind and its argument, in the order in which ExpandAll fills them.
constexpr std::size_t kGroupsOfATag = 3;

bool IsKindLetter(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string TextTagExpander::Evaluate(const TextTagMatch& match) const {
    if (match.groups.size() != kGroupsOfATag) {
        return std::string(match.whole);
    }
    const std::string_view kind = match.groups[1];
    const std::string_view argument = match.groups[2];
    if (kind == kMachineKind) {
        if (LocalizationManager::IsMachineTypeName(argument)) {
            return ValueTextFormatter::EnumLabel(argument);
        }
        Log::Error("There is no machine type '{}', named in the texts of {}", argument, owner);
        return std::string(argument);
    }
    if (kind == kPlaceKind) {
        // The own-site word is let through without being a text name, since NameLabelOrDefault
        // handles it before any lookup.
        if (argument != ValueTextFormatter::kOwnSite && !LocalizationManager::IsTextName(argument)) {
            Log::Error("There is no place text '{}', named in the texts of {}", argument, owner);
        }
        // An unknown name is still coloured here: the lookup gives a marker, which shows in the
        // text where the name is wrong.
        return ValueTextFormatter::NameLabelOrDefault(argument);
    }
    if (kind == kTextKind) {
        if (!LocalizationManager::IsTextName(argument)) {
            Log::Error("There is no text '{}', named in the texts of {}", argument, owner);
        }
        return ValueTextFormatter::NameLabel(argument);
    }
    return std::string(match.whole);
}

// One pass from left to right: `copied` is the end of what has already been written out, and text
// between tags is copied only when the next tag or the end is reached.
std::string TextTagExpander::ExpandAll(std::string_view text) const {
    std::string expanded;
    std::size_t copied = 0;
    for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{', open + 1)) {
        std::size_t at = open + 1;
        while (at < text.size() && IsKindLetter(text[at])) {
            ++at;
        }
        const std::size_t colon = at;
        // A placeholder such as `{0}` ends here, as a digit is no kind letter. The search goes on
        // just behind this brace, so in `{{text:Gravel}` the second brace still opens a tag.
        if (colon == open + 1 || colon >= text.size() || text[colon] != ':') {
            continue;
        }
        for (++at; at < text.size() && IsNameCharacter(text[at]);) {
            ++at;
        }
        // An empty name, or one with a space or a hyphen in it, makes no tag, and its characters
        // stay in the text.
        if (at == colon + 1 || at >= text.size() || text[at] != '}') {
            continue;
        }
        const std::string_view whole = text.substr(open, at + 1 - open);
        const TextTagMatch match{
            whole, {whole, text.substr(open + 1, colon - open - 1), text.substr(colon + 1, at - colon - 1)}};
        expanded.append(text.substr(copied, open - copied));
        expanded += Evaluate(match);
        copied = at + 1;
        // The search resumes behind the closing brace in the source text, so braces within a
        // finished label are never expanded again.
        open = at;
    }
    expanded.append(text.substr(copied));
    return expanded;
}

} // namespace sitework
