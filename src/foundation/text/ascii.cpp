// Small operations on text that look only at its ASCII characters, whatever the locale.
#include "foundation/text/ascii.h"

namespace sitework {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    // Text of nothing but white space has no first character to keep and gives an empty view. "
    // ab " finds 2 and 3, so its length is 3 + 1 - 2 = 2.
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

std::string ToLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        // The bytes of a non-ASCII character lie outside this range and stay as they are.
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
        }
    }
    return lowered;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // Searching goes on behind the inserted text, so "a" to "aa" ends. An empty `from` would match
    // everywhere.
    for (std::size_t at = 0; !from.empty() && (at = text.find(from, at)) != text.npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::pair<std::string_view, std::string_view> SplitAtFirstSpace(std::string_view text, SplitSpace space) {
    const std::size_t at = text.find(' ');
    if (at == std::string_view::npos || at == 0) {
        return {text, {}};
    }
    return {text.substr(0, at), text.substr(space == SplitSpace::Kept ? at : at + 1)};
}

} // namespace sitework
