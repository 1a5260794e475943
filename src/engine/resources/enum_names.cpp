// The names of an enumeration's values, for content files, text keys and messages.
#include "engine_api/resources/enum_names.h"

#include <algorithm>

namespace sitework {

// Keeps pairs of name and value, filled by AddNext one name at a time and searched from the front,
// so the first added wins among duplicates. The names are views into the caller's text, which must
// outlive the table.
void EnumTable::AddNext(std::string_view& names, std::int64_t value) {
    names.remove_prefix(names.find_first_not_of(", "));
    // From "Clamp, Loop" this takes "Clamp" and leaves ", Loop", whose separators the next call
    // strips. The last name runs to the end of the text.
    entries.push_back({names.substr(0, names.find_first_of(", ")), value});
    names.remove_prefix(entries.back().name.size());
}

std::string_view EnumTable::NameOf(std::int64_t value) const {
    const auto entry = std::ranges::find(entries, value, &Entry::value);
    return entry == entries.end() ? std::string_view() : entry->name;
}

std::optional<std::int64_t> EnumTable::ValueOf(std::string_view name) const {
    const auto entry = std::ranges::find(entries, name, &Entry::name);
    return entry == entries.end() ? std::nullopt : std::optional(entry->value);
}

} // namespace sitework
