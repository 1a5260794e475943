/// JSON text into trees. The reader is forgiving: keys and values need no quotes, and stray commas and colons pass.
#pragma once

#include "data/json/json_node.h"

namespace sitework {

class JsonText {
public:
    /// The outermost container; null when the text opens none. Throws a `FormatError` for unbalanced brackets or
    /// quotes, a bare word that is no number or boolean, a broken escape, or nesting deeper than the limit.
    static JsonNodePtr Parse(std::string_view text);

    /// Backslashes before quotes, backslashes and the five control characters that have a letter.
    static std::string Escape(std::string_view text);

    /// A quoted token is text; a bare one is a number or a boolean.
    static JsonNodePtr ParseToken(const std::string& token);
};

} // namespace sitework
