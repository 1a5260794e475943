// Sets the wording of any text from a string, a text id, an enumeration value or parts joined together, always through
// the text's own setter so that a `UIText` cuts and capitalises it.
#include "ui/controls/text_extensions.h"

#include "data/localization/localization_manager.h"
#include "engine_api/system/engine_static.h"

namespace sitework::TextExtensions {

namespace {
/// One buffer for every join, so that building a text allocates only when it outgrows the longest so far.
EngineStatic<std::string> builder;

std::string& Cleared() {
    builder->clear();
    return *builder;
}

std::string Formatted(std::string_view format, std::string_view argument) {
    try {
        return fmt::vformat(format, fmt::make_format_args(argument));
    } catch (const fmt::format_error&) {
        return std::string(format);
    }
}

void Append(std::string& to, const TextPart& part) {
    if (const TextId* id = std::get_if<TextId>(&part)) {
        to += Localization::GetText(*id);
    } else if (const std::string_view* text = std::get_if<std::string_view>(&part)) {
        to += *text;
    } else {
        to += std::to_string(std::get<std::int64_t>(part));
    }
}
} // namespace

void SetText(Text& text, std::string_view value) {
    text.SetText(value);
}

void SetTextById(Text& text, TextId id) {
    text.SetText(Localization::GetText(id));
}

void SetTextForEnumName(Text& text, std::string_view enumeratorName) {
    text.SetText(LocalizationManager::GetTextByName(enumeratorName));
}

void SetTextFormat(Text& text, std::string_view argument, TextId formatId) {
    text.SetText(Formatted(Localization::GetText(formatId), argument));
}

void SetTextFromList(Text& text, std::span<const std::string> parts) {
    std::string& joined = Cleared();
    for (const std::string& part : parts) {
        joined += part;
    }
    text.SetText(joined);
}

void SetTextFromIds(Text& text, std::span<const TextId> ids) {
    std::string& joined = Cleared();
    for (const TextId id : ids) {
        joined += Localization::GetText(id);
    }
    text.SetText(joined);
}

void SetTextFormatFromIds(Text& text, std::string_view argument, std::span<const TextId> ids) {
    std::string& joined = Cleared();
    for (const TextId id : ids) {
        joined += Localization::GetText(id);
    }
    text.SetText(Formatted(joined, argument));
}

void SetTextFromParts(Text& text, std::initializer_list<TextPart> parts) {
    std::string& joined = Cleared();
    for (const TextPart& part : parts) {
        Append(joined, part);
    }
    text.SetText(joined);
}

void SetTextFormatFromParts(Text& text, std::string_view argument, std::initializer_list<TextPart> parts) {
    std::string& joined = Cleared();
    for (const TextPart& part : parts) {
        Append(joined, part);
    }
    text.SetText(Formatted(joined, argument));
}

} // namespace sitework::TextExtensions
