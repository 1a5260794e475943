/// The two ways in which the game asks for its texts.
#pragma once

#include "data/localization/localization_manager.h"

#include <fmt/format.h>

namespace sitework {

class Localization {
public:
    static const std::string& GetText(TextId id) { return LocalizationManager::GetText(id); }

    /// The text with `{0}`, `{1}` ... filled in. A text whose placeholders do not fit the values is shown as it is.
    template <class... Values>
    static std::string Format(TextId id, const Values&... values) {
        const std::string& text = GetText(id);
        try {
            return fmt::vformat(text, fmt::make_format_args(values...));
        } catch (const fmt::format_error&) {
            return text;
        }
    }
};

} // namespace sitework
