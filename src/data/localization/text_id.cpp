// The id of a text.
#include "data/localization/text_id.h"

#include "foundation/text/ascii.h"

#include <algorithm>
#include <unordered_map>

namespace sitework {

// The map is built once, on the first call, and holds pointers into the rows, so the storage
// behind AllTextNames must stay in place for the rest of the run.
const TextName* FindTextName(std::string_view name) {
    static const auto kRowsByLoweredName = [] {
        std::unordered_map<std::string, const TextName*> rows;
        for (const TextName& row : AllTextNames()) {
            // Of two names that differ only in case, emplace keeps the first.
            rows.emplace(ToLower(row.name), &row);
        }
        return rows;
    }();
    const auto found = kRowsByLoweredName.find(ToLower(name));
    return found == kRowsByLoweredName.end() ? nullptr : found->second;
}

// Walks the rows one by one, unlike the lookup by name.
std::string NameOfText(TextId id) {
    const auto rows = AllTextNames();
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const TextName& row) { return row.id == id; });
    return found == rows.end() ? std::to_string(static_cast<std::int32_t>(id)) : std::string(found->name);
}

} // namespace sitework
