/// Sets the wording of any text from a string, a text id, an enumeration value or parts joined together, always
/// through the text's own setter so that a `UIText` cuts and capitalises it. Main thread only.
#pragma once

#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/enum_names.h"

#include <fmt/format.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sitework {

/// A part of a joined text: a text id is replaced by its wording, a number by its digits.
using TextPart = std::variant<TextId, std::string_view, std::int64_t>;

namespace TextExtensions {

void SetText(Text& text, std::string_view value);
void SetTextById(Text& text, TextId id);
/// The wording of the value's enumerator name, or the name itself where the table has none.
void SetTextForEnumName(Text& text, std::string_view enumeratorName);
/// The wording whose text name is the value's enumerator name.
template <NamedEnum E>
void SetTextForEnum(Text& text, E value) {
    SetTextForEnumName(text, EnumName(value));
}
/// The format text with `{0}` filled in; a format that does not fit is shown as it is.
void SetTextFormat(Text& text, std::string_view argument, TextId formatId);
void SetTextFromList(Text& text, std::span<const std::string> parts);
void SetTextFromIds(Text& text, std::span<const TextId> ids);
void SetTextFormatFromIds(Text& text, std::string_view argument, std::span<const TextId> ids);
void SetTextFromParts(Text& text, std::initializer_list<TextPart> parts);
void SetTextFormatFromParts(Text& text, std::string_view argument, std::initializer_list<TextPart> parts);

} // namespace TextExtensions
} // namespace sitework
