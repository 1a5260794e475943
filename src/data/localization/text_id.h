/// The id of a text. Its constants, such as `text::kOk`, are in the generated "texts/<area>.h"; see docs/texts.md.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sitework {

enum class TextId : std::int32_t { None = 0 };

struct TextName {
    TextId id;
    std::string_view name;
};

/// Every row of the text table.
std::span<const TextName> AllTextNames();

/// Without regard to case, in constant time.
const TextName* FindTextName(std::string_view name);

/// The id's name, or its number when the table has no such row.
std::string NameOfText(TextId id);

} // namespace sitework
