// Counting and cutting UTF-8 text by its characters rather than its bytes, so that a cut never splits one.
#include "foundation/text/utf8.h"

#include <algorithm>

namespace sitework {

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (StartsCharacter(text[at]) && characters++ == count) {
            return text.substr(0, at);
        }
    }
    return text;
}

} // namespace sitework
