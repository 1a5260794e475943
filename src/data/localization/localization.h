/// The two ways in which the game asks for its texts.
#pragma once

#include "data/localization/text_id.h"
#include "data/localization/text_number.h"

#include <fmt/format.h>

#include <string>

namespace sitework {

class Localization {
public:
    static const std::string& GetText(TextId id);

    /// The text with `{0}`, `{1}` ... filled in. A text whose placeholders do not fit the values is shown as it is.
    template <class... Values>
    static std::string Format(TextId id, const Values&... values) {
        return FormatText(GetText(id), values...);
    }

    /// The same for a text at hand.
    template <class... Values>
    static std::string FormatText(const std::string& text, const Values&... values) {
        try {
            return fmt::format(fmt::runtime(text), AsTextArgument(values)...);
        } catch (const fmt::format_error&) {
            return text;
        }
    }
};

} // namespace sitework
